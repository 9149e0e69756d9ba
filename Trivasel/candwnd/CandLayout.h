// The candidate window's cell grid.
#pragma once

class CCandLayout {};
