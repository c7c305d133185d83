// The dictionary builder, checked through the program's own loading and search code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "build_fixture.h"
#include "builder/build_cedict.h"
#include "engine/search_walk.h"
#include "keys/key_index.h"

namespace {

using qvtest::GbkFromUtf8;

std::string Text(CDict& dict, const IndexEntry& entry) {
    std::string text;
    dict.ReadContent(entry.contentOffset, text);
    return Utf8FromGbk(text);
}

std::vector<std::string> Search(CDictCatalog& catalog, const char* patternUtf8, SearchType type,
                                bool fullText = false) {
    std::vector<std::string> hits;
    std::atomic<bool> cancel{false};
    SearchCatalog(
        catalog,
        [&](CDict& dict, const IndexEntry& entry) {
            hits.push_back(Utf8FromGbk(dict.GetTitle(entry.titleOffset)));
        },
        GbkFromUtf8(patternUtf8), type, fullText, cancel);
    return hits;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder))
        return names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

BuildOptions TreeOptions() {
    BuildOptions options;
    options.tree = true;
    return options;
}

BuildOptions FormatOptions(InputFormat format) {
    BuildOptions options;
    options.format = format;
    return options;
}

FormatLimits OffsetLimit(int64_t maxOffset) {
    FormatLimits limits;
    limits.maxOffset = maxOffset;
    return limits;
}

FormatLimits CountLimit(int64_t maxNodeCount) {
    FormatLimits limits;
    limits.maxNodeCount = maxNodeCount;
    return limits;
}

const char kCedict[] =
    "# CC-CEDICT\n"
    "#! a comment line\n"
    "中國 中国 [Zhong1 guo2] /China/\n"
    "愛 爱 [ai4] /to love/affection/\n"
    "中文 中文 [Zhong1 wen2] /Chinese language/\n"
    "綠 绿 [lu:4] /green/\n"
    "3C 3C [san1 C] /computers, communications, and consumer electronics/\n"
    "阿姨 阿姨 [a1 yi2] /maternal aunt/\n"
    "重 重 [chong2] /to repeat/again/\n"
    "重 重 [zhong4] /heavy/\n";

TEST(BuildFlat, PlainListKeepsOrderTitlesAndTexts) {
    BuiltDict built;
    built.Build(
        "# comment\n"
        "你好\tnǐ hǎo\\nhello\r\n"
        "\n"
        "路径\ta\\\\b\\tc\\qd\n"
        "空\t\n");
    CDict& dict = built.Open();
    ASSERT_TRUE(dict.opened);
    EXPECT_EQ(dict.name, u"测试词典");
    ASSERT_EQ(dict.root.entries.size(), 3u);
    EXPECT_EQ(NodeTitles(dict, dict.root), (std::vector<std::string>{"你好", "路径", "空"}));
    const auto& entries = dict.root.entries;
    EXPECT_EQ(entries[0].titleLength, 4);
    EXPECT_EQ(entries[0].titleOffset, 0);
    EXPECT_EQ(Text(dict, entries[0]), "nǐ hǎo\r\nhello");
    EXPECT_EQ(Text(dict, entries[1]), "a\\b\tc\\qd");  // unknown escapes stay as written
    EXPECT_LT(entries[2].contentOffset, 0);            // an empty text is no text
    for (const IndexEntry& entry : entries)
        EXPECT_FALSE(entry.IsGroup());
    EXPECT_EQ(built.stats.entries, 3u);
    EXPECT_EQ(built.stats.groups, 0u);

    // The descriptor is GBK with CR LF line ends and selects the dictionary.
    std::string descriptor = qvtest::ReadFile(built.Out() + "/words.ini");
    EXPECT_EQ(descriptor, "[Tobrim]\r\nNAME=" + GbkFromUtf8("测试词典") +
                              "\r\nINDEXFILE=words_index.dat\r\nTITLEFILE=words_title.dat\r\n"
                              "NRFILE=words_content.dat\r\nSELECTED=1\r\n");
    EXPECT_EQ(FilesIn(built.Out()),
              (std::vector<std::string>{"words.ini", "words_content.dat", "words_index.dat",
                                        "words_keys.dat", "words_title.dat"}));
}

TEST(BuildTree, PlainListGroupsByFirstCharacterInOrderMet) {
    BuiltDict built;
    built.Build("学生\tstudent\n中国\tChina\n学习\tto study\n中\tmiddle\n", TreeOptions());
    CDict& dict = built.Open();
    ASSERT_TRUE(dict.opened);
    EXPECT_EQ(NodeTitles(dict, dict.root), (std::vector<std::string>{"学/", "中/"}));
    const IndexEntry& xue = dict.root.entries[0];
    EXPECT_LT(xue.contentOffset, 0);
    ASSERT_TRUE(dict.root.Child(xue));
    EXPECT_EQ(NodeTitles(dict, *dict.root.Child(xue)), (std::vector<std::string>{"学生", "学习"}));
    EXPECT_EQ(NodeTitles(dict, *dict.root.Child(dict.root.entries[1])),
              (std::vector<std::string>{"中国", "中"}));
    EXPECT_EQ(Text(dict, dict.root.Child(dict.root.entries[1])->entries[1]), "middle");
    EXPECT_EQ(built.stats.groups, 2u);
    EXPECT_EQ(dict.root.Child(xue)->entries[1].titleLength, 4);
}

TEST(BuildTree, CedictGroupsByPinyinLetterThenFirstCharacter) {
    BuiltDict built;
    built.Build(kCedict, TreeOptions());
    CDict& dict = built.Open();
    ASSERT_TRUE(dict.opened);
    EXPECT_EQ(NodeTitles(dict, dict.root),
              (std::vector<std::string>{"A/", "C/", "L/", "S/", "Z/"}));
    auto child = [&](size_t i) -> const CDictIndex& {
        return *dict.root.Child(dict.root.entries.at(i));
    };
    // Under A the character groups follow the first syllable: a1 (阿) before ai4 (爱).
    EXPECT_EQ(NodeTitles(dict, child(0)), (std::vector<std::string>{"阿/", "爱/"}));
    EXPECT_EQ(NodeTitles(dict, child(4)), (std::vector<std::string>{"中/", "重/"}));
    // Entries keep the input order inside their group.
    EXPECT_EQ(NodeTitles(dict, *child(4).Child(child(4).entries[0])),
              (std::vector<std::string>{"中国", "中文"}));
    // 重 has two readings, so it stands under C and under Z.
    EXPECT_EQ(NodeTitles(dict, child(1)), (std::vector<std::string>{"重/"}));
    EXPECT_EQ(NodeTitles(dict, child(3)), (std::vector<std::string>{"3/"}));
    EXPECT_EQ(built.stats.entries, 8u);
    EXPECT_EQ(built.stats.groups, 5u + 7u);

    // The titles and texts lie in the files in the order the walk visits them.
    int32_t lastTitle = -1, lastContent = -1;
    std::function<void(const CDictIndex&)> walk = [&](const CDictIndex& node) {
        for (const IndexEntry& entry : node.entries) {
            if (const CDictIndex* below = node.Child(entry)) {
                walk(*below);
                continue;
            }
            EXPECT_GT(entry.titleOffset, lastTitle);
            EXPECT_GT(entry.contentOffset, lastContent);
            lastTitle = entry.titleOffset;
            lastContent = entry.contentOffset;
        }
    };
    walk(dict.root);
    EXPECT_EQ(lastTitle, 27);  // 阿姨 爱 重 绿 3C 中国 中文 重: the last of eight titles

    // The search walk finds the entries below the groups in every mode.
    EXPECT_EQ(Search(*built.catalog, "中", SearchType::kBegins),
              (std::vector<std::string>{"中国", "中文"}));
    EXPECT_EQ(Search(*built.catalog, "中", SearchType::kExact), (std::vector<std::string>{}));
    EXPECT_EQ(Search(*built.catalog, "重", SearchType::kExact),
              (std::vector<std::string>{"重", "重"}));
    EXPECT_EQ(Search(*built.catalog, "国", SearchType::kContains),
              (std::vector<std::string>{"中国"}));
    EXPECT_EQ(Search(*built.catalog, "love", SearchType::kContains, true),
              (std::vector<std::string>{"爱"}));
    EXPECT_EQ(Search(*built.catalog, "中國", SearchType::kBegins, true),
              (std::vector<std::string>{"中国"}));  // the traditional form is in the text
}

TEST(BuildFlat, CedictTextLayout) {
    BuiltDict built;
    built.Build(kCedict);
    CDict& dict = built.Open();
    ASSERT_EQ(dict.root.entries.size(), 8u);
    const auto& e = dict.root.entries;
    EXPECT_EQ(NodeTitles(dict, dict.root),
              (std::vector<std::string>{"中国", "爱", "中文", "绿", "3C", "阿姨", "重", "重"}));
    EXPECT_EQ(Text(dict, e[0]), "Zhōng guó\r\n繁体：中國\r\nChina");
    EXPECT_EQ(Text(dict, e[1]), "ài\r\n繁体：愛\r\n1. to love\r\n2. affection");
    EXPECT_EQ(Text(dict, e[2]), "Zhōng wén\r\nChinese language");  // same in both forms
    EXPECT_EQ(Text(dict, e[3]), "lǜ\r\n繁体：綠\r\ngreen");
    EXPECT_EQ(Text(dict, e[4]), "sān C\r\ncomputers, communications, and consumer electronics");
}

// A CC-CEDICT build keys each entry under its traditional form too, when that differs and GBK
// writes it: exact, begins-with and contains find the entry by either form, one row each,
// under its own title. Full text finds the traditional form in the text, as before.
TEST(BuildKeys, TraditionalFormsFindTheirEntries) {
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "flat");
        BuiltDict built;
        BuildOptions options;
        options.tree = tree;
        built.Build(std::string(kCedict) + "\xF0\xA0\x80\x80国 乙国 [yi3 guo2] /made up/\n",
                    options);
        CDict& dict = built.Open();
        CDictCatalog& catalog = *built.catalog;
        EXPECT_EQ(Search(catalog, "中國", SearchType::kExact), (std::vector<std::string>{"中国"}));
        EXPECT_EQ(Search(catalog, "中國", SearchType::kBegins), (std::vector<std::string>{"中国"}));
        EXPECT_EQ(Search(catalog, "綠", SearchType::kExact), (std::vector<std::string>{"绿"}));
        EXPECT_EQ(Search(catalog, "國", SearchType::kContains), (std::vector<std::string>{"中国"}));
        // Both forms match 中: still one row for 中国.
        std::vector<std::string> begins = Search(catalog, "中", SearchType::kBegins);
        EXPECT_EQ(std::count(begins.begin(), begins.end(), "中国"), 1) << begins.size();
        EXPECT_EQ(Search(catalog, "愛", SearchType::kContains, true),
                  (std::vector<std::string>{"爱"}));

        // Three entries differ in their forms (中國, 愛, 綠); the made-up one has no GBK form.
        std::string why;
        std::unique_ptr<KeyIndex> keys =
            KeyIndex::FromFile(built.dir.Device("out/words_keys.dat"), why);
        ASSERT_TRUE(keys) << why;
        EXPECT_TRUE(keys->Verify(dict, why)) << why;
        EXPECT_TRUE(keys->HasAlternates());
        std::vector<std::string> alternates;
        for (uint32_t i = 0; i < keys->HeadwordCount(); ++i) {
            if (keys->Headword(i)->ref != KeyIndex::kTitleKey)
                alternates.push_back(Utf8FromGbk(*keys->HeadwordBytes(*keys->Headword(i), {})));
        }
        std::sort(alternates.begin(), alternates.end());
        EXPECT_EQ(alternates, (std::vector<std::string>{"中國", "愛", "綠"}));
        EXPECT_EQ(keys->PlaceCount(), 9u);
        EXPECT_EQ(keys->PinyinCount(), 9u);  // every CC-CEDICT text begins with its pinyin
    }
}

TEST(Pinyin, ToneMarks) {
    struct Case {
        const char16_t* numbered;
        const char16_t* marked;
    };
    const Case cases[] = {
        {u"zhong1 guo2", u"zhōng guó"},
        {u"hao3", u"hǎo"},
        {u"xie4 xie5", u"xiè xie"},
        {u"gou3", u"gǒu"},  // o of "ou"
        {u"hui4", u"huì"},  // the last vowel
        {u"liu2", u"liú"},
        {u"lu:4 nu:3", u"lǜ nǚ"},
        {u"Lu:3", u"Lǚ"},
        {u"nu:e4", u"nüè"},  // e takes the mark before ü
        {u"r5", u"r"},
        {u"n2", u"ń"},
        {u"ng3", u"ňg"},
        {u"Ou1 zhou1", u"Ou1 zhōu"},  // Ō has no GBK form: the number stays
        {u"A A zhi4", u"A A zhì"},
        {u"Wei1 er3 , Mo4", u"Wēi ěr , Mò"},
        {u"xx5", u"xx"},
        {u"m1", u"m1"},  // no marked form
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PinyinWithMarks(c.numbered), c.marked) << Utf8FromUtf16(c.numbered);
    }
}

TEST(BuildFlat, CharactersWithoutGbkForm) {
    BuiltDict built;
    // 𠀀 (a supplementary character) and 😀 have no GBK form; ♫ neither; "?" itself is kept.
    built.Build(
        "𠀀字\tleft out\n"
        "好\tgood 😀 ♫ ?\n"
        "😀\tleft out too\n"
        "字\tplain\n");
    CDict& dict = built.Open();
    EXPECT_EQ(NodeTitles(dict, dict.root), (std::vector<std::string>{"好", "字"}));
    EXPECT_EQ(Text(dict, dict.root.entries[0]), "good ? ? ?");
    EXPECT_EQ(built.stats.leftOut, 2u);
    EXPECT_EQ(built.stats.replaced, 2u);
    EXPECT_EQ(built.stats.entries, 2u);
}

TEST(BuildFlat, InputWithoutEntriesIsRefused) {
    // Its empty title file could not be mapped, so the dictionary would never open.
    for (const char* input : {"# nothing but a comment\n", "😀\tall left out\n"}) {
        BuiltDict built;
        EXPECT_THROW(built.Build(input), BuildError) << input;
        EXPECT_EQ(FilesIn(built.Out()), std::vector<std::string>{}) << input;
    }
}

TEST(BuildSource, FormatDetectionAndForcing) {
    BuiltDict list;
    list.Build("# a tab in the first entry line\n重 重\tlooks like CC-CEDICT but has a TAB\n");
    CDict& dict = list.Open();
    EXPECT_EQ(NodeTitles(dict, dict.root), (std::vector<std::string>{"重 重"}));

    BuiltDict forced;
    forced.Build("绿\tgreen\n", FormatOptions(InputFormat::kList));
    EXPECT_EQ(forced.stats.entries, 1u);
    BuiltDict wrong;
    EXPECT_THROW(wrong.Build("绿\tgreen\n", FormatOptions(InputFormat::kCedict)), BuildError);
}

TEST(BuildSource, MalformedInputIsRefusedAndNamesTheLine) {
    using namespace std::string_literals;
    const std::pair<std::string, const char*> cases[] = {
        {"好\tgood\nno tab here\n", "words.txt:2:"},
        {"好\tgood\n\tno title\n", "words.txt:2:"},
        {"好\tgo\0od\n"s, "words.txt:1:"},
        {"中國 中国 [Zhong1 guo2] /China/\n中國 中国 Zhong1 guo2 /China/\n", "words.txt:2:"},
        {"中國 中国 [Zhong1 guo2] China\n", "words.txt:1:"},
        {"中國 中国 [Zhong1 guo2] //\n", "words.txt:1:"},
        {"中国 [Zhong1 guo2] /China/\n", "words.txt:1:"},
    };
    for (const auto& [input, where] : cases) {
        BuiltDict built;
        try {
            built.Build(input);
            ADD_FAILURE() << "accepted: " << input;
        } catch (const BuildError& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
        EXPECT_EQ(FilesIn(built.Out()), std::vector<std::string>{}) << input;
    }
}

TEST(BuildSource, LinesUpToTheLimitAreReadAndALongerOneNamesItsLine) {
    // A comment line of exactly kMaxLineBytes (skipped once read), then one byte more.
    const std::string atLimit = "#" + std::string(kMaxLineBytes - 1, 'x');
    BuiltDict fits;
    fits.Build("好\tgood\n" + atLimit + "\n书\tbook\n");
    EXPECT_EQ(fits.stats.entries, 2u);
    BuiltDict tooLong;
    try {
        tooLong.Build("好\tgood\n" + atLimit + "x\n好\tgood\n");
        ADD_FAILURE() << "accepted a line longer than the limit";
    } catch (const BuildError& error) {
        EXPECT_NE(std::string(error.what()).find("words.txt:2: the line is longer than 16 MiB"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(tooLong.Out()));  // the folder the build made is gone
}

TEST(BuildSource, MissingInputFile) {
    qvtest::TempDir dir;
    DictWriter writer(dir.Host("out"), "x", false);
    EXPECT_THROW(ReadSource(dir.Host("absent.txt"), InputFormat::kDetect, [](SourceEntry&&) {}),
                 BuildError);
}

std::string LongTitleLine(size_t bytes) {
    return std::string(bytes, 'x') + "\ttext\n";
}

TEST(BuildLimits, FlatTitleLengthFitsSixteenBits) {
    BuiltDict fits;
    fits.Build(LongTitleLine(65535));
    CDict& dict = fits.Open();
    ASSERT_EQ(dict.root.entries.size(), 1u);
    EXPECT_EQ(dict.root.entries[0].titleLength, 65535);
    EXPECT_EQ(dict.GetTitle(0).size(), 65535u);

    BuiltDict tooLong;
    EXPECT_THROW(tooLong.Build(LongTitleLine(65536)), BuildError);
    EXPECT_EQ(FilesIn(tooLong.Out()), std::vector<std::string>{});

    BuiltDict tree;  // the tree format's 32-bit length takes it
    tree.Build(LongTitleLine(65536), TreeOptions());
    const CDictIndex& treeRoot = tree.Open().root;
    EXPECT_EQ(treeRoot.Child(treeRoot.entries.at(0))->entries.at(0).titleLength, 65536);
}

TEST(BuildLimits, OffsetsAndCountsBeyondTheFormatAreRefused) {
    // The real limits are INT32_MAX bytes and INT32_MAX / 17 records; smaller ones stand in
    // for them here so the cases stay small.
    struct Case {
        const char* what;
        bool tree;
        FormatLimits limits;
        const char* input;
        const char* refusal;  // a part of the error message, or null when it fits
    };
    const Case cases[] = {
        // Titles "a", "b", "c" at offsets 0, 2 and 4, no texts.
        {"titles up to the limit", false, OffsetLimit(4), "a\t\nb\t\nc\t\n", nullptr},
        {"a title beyond the limit", false, OffsetLimit(3), "a\t\nb\t\nc\t\n", "title file"},
        // Texts "xx", "yy", "z" at offsets 0, 3 and 6.
        {"a text beyond the limit", false, OffsetLimit(5), "a\txx\nb\tyy\nc\tz\n", "content file"},
        // Group titles follow the entry titles: the group "a" would lie at offset 2.
        {"a group title beyond the limit", true, OffsetLimit(1), "a\tx\n", "title file"},
        // The root at offset 4 and its one child node at 4 + 4 + 17 = 25.
        {"a node beyond the limit", true, OffsetLimit(24), "a\tx\n", "tree index"},
        {"nodes up to the limit", true, OffsetLimit(25), "a\tx\n", nullptr},
        {"a node with too many records", true, CountLimit(2), "a\tx\nb\tx\nc\tx\n", "records"},
        {"records up to the count", true, CountLimit(3), "a\tx\nb\tx\nc\tx\n", nullptr},
    };
    for (const Case& c : cases) {
        BuiltDict built;
        BuildOptions options;
        options.tree = c.tree;
        options.limits = c.limits;
        if (c.refusal) {
            try {
                built.Build(c.input, options);
                ADD_FAILURE() << "accepted: " << c.what;
            } catch (const BuildError& error) {
                EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos)
                    << c.what << ": " << error.what();
            }
            EXPECT_EQ(FilesIn(built.Out()), std::vector<std::string>{}) << c.what;
        } else {
            EXPECT_NO_THROW(built.Build(c.input, options)) << c.what;
            EXPECT_TRUE(built.Open().opened) << c.what;
        }
    }
}

TEST(BuildLimits, ARefusedBuildLeavesTheEarlierDictionaryAlone) {
    BuiltDict built;
    built.Build("好\tgood\n");
    std::string before = qvtest::ReadFile(built.Out() + "/words_title.dat");
    std::string keysBefore = qvtest::ReadFile(built.Out() + "/words_keys.dat");
    EXPECT_THROW(built.Build("好\tgood\n" + LongTitleLine(70000)), BuildError);
    EXPECT_EQ(qvtest::ReadFile(built.Out() + "/words_title.dat"), before);
    EXPECT_EQ(qvtest::ReadFile(built.Out() + "/words_keys.dat"), keysBefore);
    EXPECT_EQ(FilesIn(built.Out()),
              (std::vector<std::string>{"words.ini", "words_content.dat", "words_index.dat",
                                        "words_keys.dat", "words_title.dat"}));
    CDict& dict = built.Open();
    EXPECT_EQ(NodeTitles(dict, dict.root), (std::vector<std::string>{"好"}));
}

}  // namespace

namespace {

// The project's own word list, as set-up builds it: every line an entry, nothing lost.
TEST(BasicWordList, BuildsWhole) {
    std::string list = qvtest::ReadFile(std::string(QV_DATA_DIR) + "/basic.tsv");
    size_t lines = 0;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            ++lines;
    }
    BuiltDict built;
    built.Build(list, FormatOptions(InputFormat::kList));
    EXPECT_GE(built.stats.entries, 300u);
    EXPECT_EQ(built.stats.entries, lines);
    EXPECT_EQ(built.stats.leftOut, 0u);
    EXPECT_EQ(built.stats.replaced, 0u);
    CDict& dict = built.Open();
    std::vector<std::string> hits = Search(*built.catalog, "中国", SearchType::kExact);
    ASSERT_EQ(hits, (std::vector<std::string>{"中国"}));
    for (const IndexEntry& entry : dict.root.entries) {
        if (Utf8FromGbk(dict.GetTitle(entry.titleOffset)) == "中国") {
            EXPECT_EQ(Text(dict, entry), "zhōng guó\r\nChina");
        }
    }
}

}  // namespace
