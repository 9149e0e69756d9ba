#pragma once
// Converted-segment stack: filled in with the segment work.
class J_SegmentStack {};
