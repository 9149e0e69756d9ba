// A kernel handle (file, process, thread) closed at the end of the scope.
#pragma once
#include <windows.h>
#include <utility>

// Both null and INVALID_HANDLE_VALUE count as no handle: CreateFile fails with
// the one, most other calls with the other.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE h = nullptr) : m_h(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(ScopedHandle&& o) noexcept : m_h(std::exchange(o.m_h, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& o) noexcept
    {
        if (this != &o) {
            Close();
            m_h = std::exchange(o.m_h, nullptr);
        }
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // Closes the handle now; false when there was none or closing failed
    // (for a written file: its last data may not have reached the disk).
    bool Close() { return m_h && ::CloseHandle(std::exchange(m_h, nullptr)); }

private:
    HANDLE m_h;
};
