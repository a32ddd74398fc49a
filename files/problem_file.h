#pragma once
// Tags of the problem file.
inline constexpr const char* kProblemVersionTag = "KOR*1.0";
inline constexpr const char* kCriteriaTag = "CrTab";
inline constexpr const char* kAlternativesTag = "AlTab";
inline constexpr const char* kEndTag = "Ok";
