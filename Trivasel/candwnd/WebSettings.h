// The web addresses the candidate window opens, in one place. The search site
// is the scheme and host of the search endpoint; the endpoint's path and query
// key follow it. The two bar-skin links are the site page of the first link
// area (with its path and query "/?py") and the site of the second.
#pragma once

namespace WebSettings {
constexpr char kSearchSite[] = "http://search.example.com";
constexpr char kSearchPath[] = "/e/e1.asp?search=";
constexpr char kBarLink1[] = "http://www.example.com/?py";
constexpr char kBarLink2[] = "http://www.example.org";
}  // namespace WebSettings
