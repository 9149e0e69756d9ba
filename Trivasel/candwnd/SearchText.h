// Texts of the web search: the query taken from a candidate entry or from the
// composition, the GBK-safe cut of a typed query, and the search address.
#pragma once
#include <cstddef>
#include <string>
#include "GbkText.h"  // GbkPrefix, for the typed query

// Every byte outside the unreserved characters of an address (A-Z a-z 0-9 - . _ ~)
// as %XX, GBK bytes included: the query cannot change what the address does,
// and the endpoint decodes the same bytes.
std::string PercentEncode(const std::string& bytes);

// The search address for a query: the search site, the endpoint's path and
// query key, the encoded query.
std::string SearchAddress(const std::string& query);

// The query of a formatted candidate entry "%d.%s": the number and its point
// dropped, the text cut before its first code letter ('a'..'z' starting a
// character at an even offset of the text), a lone lead byte at its end dropped.
std::string CandidateQuery(const char* entry);

// The leading Chinese part of a composition text (GbkChineseHeadLength).
std::string CompositionChinesePart(const char* text, size_t length);
