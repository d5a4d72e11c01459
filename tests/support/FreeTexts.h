// The texts a line may hold between its quotes, as every handler reads
// them: the line's split drops the quotes and keeps a doubled one as one,
// character codes are decoded, a brace group that is no expression keeps
// its braces. Name: the file name the text gives (file names hold no
// double quote).
#pragma once

struct TFreeText {
    const char* Written; // between the line's quotes
    const char* Text;
    const char* Name;
};

inline constexpr TFreeText kFreeTexts[] = {
    {R"(""Hi"")", R"("Hi")", "Hi"},
    {R"(say ""x"" now)", R"(say "x" now)", "say x now"},
    {R"(A\66\C)", "ABC", "ABC"},
    {R"(\34\quoted\34\)", R"("quoted")", "quoted"},
    {"{tu tu}", "{tu tu}", "{tu tu}"},
    {"a, b", "a, b", "a, b"},
};
