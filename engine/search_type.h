// The search types, numbered as the settings store them (`SearchType` in Tobrim.ini) and as the
// 选项 menu's commands give them (the command less 400): the walk's three of the first design,
// and the modes added for learners. A number that names no type is kept as it was read: it
// finds nothing, except that 全文检索 makes every walk a contains search.
#pragma once

enum class SearchType : int {
    kBegins = 0,     // 正常: the title begins with the text
    kExact = 1,      // 精确: the title is the text
    kContains = 2,   // 包含: the title holds the text
    kAuto = 10,      // 自动: the query decides (engine/query.h)
    kPinyin = 11,    // 拼音
    kEnglish = 12,   // 英文, ranked
    kSentence = 13,  // 句子: a sentence's words
};

// The type a settings number names (any number: see above), and back.
constexpr SearchType SearchTypeOf(int setting) {
    return static_cast<SearchType>(setting);
}
constexpr int SettingOf(SearchType type) {
    return static_cast<int>(type);
}

// Whether the type is one of those above.
constexpr bool IsSearchType(SearchType type) {
    const int n = SettingOf(type);
    return (n >= 0 && n <= 2) || (n >= 10 && n <= 13);
}
