#pragma once
// Hotkey table and key files: filled in with the hotkey-table work.
class J_HotKeyTable {};
