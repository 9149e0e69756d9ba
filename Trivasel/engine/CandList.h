#pragma once
// Candidate lists: filled in with the candidate-list work.
class J_CandList {};
class J_CandListPY : public J_CandList {};
class J_CandListNormal : public J_CandList {};
