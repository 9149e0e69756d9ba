// Texts of the web search: the query taken from a candidate entry or from the
// composition, the GBK-safe cut of a typed query, and the search address.
#pragma once
#include <cstddef>
#include <string>

// Every byte outside the unreserved characters of an address (A-Z a-z 0-9 - . _ ~)
// as %XX, GBK bytes included: the query cannot change what the address does,
// and the endpoint decodes the same bytes.
std::string PercentEncode(const std::string& bytes);

// The search address for a query: the search site, the endpoint's path and
// query key, the encoded query.
std::string SearchAddress(const std::string& query);

// The query of a formatted candidate entry "%d.%s": the number and its point
// dropped, the text cut before its first code letter ('a'..'z' at an even
// offset of the text).
std::string CandidateQuery(const char* entry);

// The leading Chinese part of a composition text: whole double-byte characters
// from the start while the lead byte is 0x80 or above and not 0xA8.
std::string CompositionChinesePart(const char* text, size_t length);

// The first bytes of a GBK text, at most maxBytes, never ending in half a
// double-byte character.
std::string GbkPrefix(const std::string& text, size_t maxBytes);
