// Candidate-list objects: one per word library. They read the core's candidate
// data in place (core layout, see zemq_core_abi.h) and own only the paging
// state of their library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "zemq_core_abi.h"

using CandRow = std::vector<std::string>;

// Size of the work buffers for candidate texts and formatted entries: 511
// bytes of text and the terminator.
constexpr uint32_t CAND_WORKBUF = 512;

// LCMapStringA-shaped mapping to traditional characters (dst null: return the
// length needed). The engine uses the system's; tests substitute their own.
typedef int (*PFN_MapTraditional)(const char* src, int srcLen, char* dst, int dstLen);

class J_CandList {
public:
    J_CandList() = default;
    J_CandList(const J_CandList&) = delete;
    J_CandList& operator=(const J_CandList&) = delete;

    virtual uint32_t GetCount() = 0;
    virtual uint32_t GetLastPage();
    virtual uint32_t GetPageItemCount();
    // One page of this library: appended to row as "%d.%s" entries, or, with
    // notifyCore, handed to the core through KBI_CAND_ADD. Returns the number placed.
    virtual uint32_t FillPage(uint32_t setsWidth, uint32_t* pWidthSet, uint32_t* pWidth, uint32_t notifyCore,
                              CandRow& row, uint32_t cutCode, uint32_t traditional) = 0;
    // A run of candidates from start for the mixed page, until row holds count entries.
    virtual uint32_t FillRange(uint32_t start, uint32_t count, CandRow& row, uint32_t notifyCore,
                               uint32_t cutCode, uint32_t traditional) = 0;
    // index counts on the current page (absolute 0) or from nBase (absolute non-zero).
    virtual std::string GetCandText(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute) = 0;
    virtual std::string GetCandCode(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute) = 0;

    uint32_t Init(uint32_t pageSize, uint32_t listId, uint32_t pinyin);
    uint32_t GetPage() const { return nPage; }
    void SetPage(uint32_t page) { nPage = page; }

    // Ends the text before its first lower-case letter at an even byte offset.
    static void CutCode(char* text);
    // Maps the text to traditional characters in place; the result is cut at a
    // character boundary to fit bufSize bytes with its terminator.
    static void ToTraditional(char* text, uint32_t bufSize = CAND_WORKBUF);
    // Replaces the system mapping (null restores it).
    static void SetTraditionalMapper(PFN_MapTraditional mapper);

    uint32_t listId = 0;
    uint32_t nPageSizeCfg = 1;
    uint32_t nPage = 0;
    uint32_t bPinyin = 0;
    uint32_t nCurPageSize = 1;
    uint32_t nBase = 0;
    const void* pData = nullptr;

protected:
    ~J_CandList() = default;
    // Candidate number of a getter's index (see GetCandText).
    uint64_t CandNumber(uint32_t index, uint32_t absolute) const;
};

// The pinyin word library: PyCandData, elements of groups of strings, walked
// from the last group to the first.
class J_CandListPY final : public J_CandList {
public:
    uint32_t GetCount() override;
    uint32_t FillPage(uint32_t setsWidth, uint32_t* pWidthSet, uint32_t* pWidth, uint32_t notifyCore, CandRow& row,
                      uint32_t cutCode, uint32_t traditional) override;
    uint32_t FillRange(uint32_t start, uint32_t count, CandRow& row, uint32_t notifyCore, uint32_t cutCode,
                       uint32_t traditional) override;
    std::string GetCandText(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute) override;
    // Returns the stored code; buf gets its display form without one trailing blank.
    std::string GetCandCode(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute) override;

    // Returns the stored pinyin. With bufDisplay (displaySize bytes): bufDisplay
    // gets the display form, buf the typed-key form and *pSyllables its count;
    // without: buf gets the display form and *pSyllables the number of blanks in it.
    std::string GetCandPinyin(char* buf, uint32_t bufSize, uint32_t index, uint32_t* pSyllables, char* bufDisplay,
                              uint32_t absolute, uint32_t displaySize = CAND_WORKBUF);
    std::string GetCandTones(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute);

    // A row passes over empty texts, so the entry numbered k is not always
    // candidate k − 1: the getters' index (same absolute flag) of the
    // number-th (1-based) non-empty candidate from the page's start (or from
    // nBase). False when there is none within the page.
    bool ShownIndex(uint32_t number, uint32_t absolute, uint32_t& index);
    // Entries the row of the current page shows.
    uint32_t ShownCount();

    // Candidate n's string of one element; 0 when there are not that many strings.
    static uint32_t GetNthCand(const CoreGroupSeq* element, uint64_t n, std::string& out);
    // Candidate n's string in place, or null.
    static const CoreString* NthCand(const CoreGroupSeq* element, uint64_t n);

    // The element of the data (null when the data or the element is missing).
    const CoreGroupSeq* Element(uint32_t which) const;
};

// Every other word library: a plain sequence of candidate texts.
class J_CandListNormal final : public J_CandList {
public:
    uint32_t GetCount() override;
    uint32_t FillPage(uint32_t setsWidth, uint32_t* pWidthSet, uint32_t* pWidth, uint32_t notifyCore, CandRow& row,
                      uint32_t cutCode, uint32_t traditional) override;
    uint32_t FillRange(uint32_t start, uint32_t count, CandRow& row, uint32_t notifyCore, uint32_t cutCode,
                       uint32_t traditional) override;
    std::string GetCandText(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute) override;
    // The core's whole current input, whatever the candidate.
    std::string GetCandCode(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute) override;

    const CoreStringSeq* Seq() const { return static_cast<const CoreStringSeq*>(pData); }
};
