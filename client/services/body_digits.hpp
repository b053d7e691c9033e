#pragma once
#include <map>
#include <string>
#include <vector>

namespace drovik {

// The body face's design grid falls on 1.5 pixels at size 16, where its 3 reads as 8, its 5 as S
// and its 2 as Z. These digits are drawn for that size instead: the face's 10-pixel height and
// 2-pixel strokes, with shapes kept apart (a flat-backed 3, a square-shouldered 5, a hooked 2).
inline constexpr int BODY_DIGITS_SIZE = 16;
const std::map<char32_t, std::vector<std::string>>& body_digits();

}  // namespace drovik
