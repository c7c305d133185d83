// Converting StarDict dictionaries: files written by the tests' own StarDict writer, converted
// with the builder's steps and opened through the catalogue as the program opens them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "builder/build_encoding.h"
#include "builder/gzip_inflate.h"
#include "builder/stardict_fields.h"
#include "builder/stardict_import.h"
#include "engine/search_walk.h"
#include "stardict_files.h"
#include "tests/tools/build_fixture.h"

namespace {

using sdtest::Field;
using sdtest::SameTypeFields;
using Strings = std::vector<std::string>;

// Holds one conversion, from source files to opened dictionary. Convert() comes before Open(),
// which scans the folder Convert() wrote. `catalog` is declared after `dir` and so destroyed
// before it, which means the dictionary goes away while its folder still exists.
struct Converted {
    qvtest::TempDir dir;
    BuildStats stats;
    size_t skippedFields = 0;
    std::u16string name;
    std::unique_ptr<CDictCatalog> catalog;

    std::string Out() const { return dir.Host("out"); }
    // Writes the StarDict files into the folder and converts them into out/.
    void Convert(const sdtest::StarDict& source, const sdtest::WriteOptions& options = {},
                 bool tree = false) {
        std::string ifo = sdtest::Write(source, dir.host(), "book", options);
        // The constructor reads and checks the source files; AddTo() hands the entries to the
        // writer, and Finish() completes the output under the book's name. The stats are taken
        // after that.
        StarDictBook book(ifo);
        DictWriter writer(Out(), "book", tree);
        book.AddTo(writer);
        writer.Finish(book.Name());
        stats = writer.stats();
        skippedFields = book.skippedFields();
        name = book.Name();
    }
    // The reference points into `catalog`, so it ends with this object or with the next Open().
    // Throws rather than returning a wrong dictionary when the folder does not hold exactly one.
    CDict& Open() {
        catalog = std::make_unique<CDictCatalog>();
        catalog->Scan(dir.Device("out"));
        if (catalog->dicts.size() != 1)
            throw std::runtime_error("no single dictionary found");
        return *catalog->dicts[0];
    }
};

std::string Text(CDict& dict, const IndexEntry& entry) {
    std::string text;
    dict.ReadContent(entry.contentOffset, text);
    return Utf8FromGbk(text);
}

// The entries of the whole tree in walk order (groups left out).
std::vector<const IndexEntry*> WalkEntries(const CDictIndex& node) {
    std::vector<const IndexEntry*> out;
    for (const IndexEntry& entry : node.entries) {
        // An entry with a child node is a group: its place in the order is taken by the entries
        // below it.
        if (const CDictIndex* child = node.Child(entry)) {
            auto below = WalkEntries(*child);
            out.insert(out.end(), below.begin(), below.end());
        } else {
            out.push_back(&entry);
        }
    }
    return out;
}

Strings Search(CDictCatalog& catalog, const char* patternUtf8, SearchType type,
               bool fullText = false) {
    Strings hits;
    std::atomic<bool> cancel{false};
    SearchCatalog(
        catalog,
        [&](CDict& dict, const IndexEntry& entry) {
            hits.push_back(Utf8FromGbk(dict.GetTitle(entry.titleOffset)));
        },
        qvtest::GbkFromUtf8(patternUtf8), type, fullText, cancel);
    return hits;
}

// Four blocks; "apple" twice with different texts, 华夏 sharing the block of 中国, and three
// synonyms given out of .idx order.
sdtest::StarDict Sample() {
    sdtest::StarDict sd;
    sd.bookName = "水果 & fruit";
    sd.sameTypeSequence = "m";
    // The blocks use LF, CR LF and a lone CR, the three line ends that conversion has to turn into
    // CR LF.
    sd.blocks = {"a fruit\nred or green", "China\r\nMiddle Kingdom", "Apple Inc.\ra company",
                 "centre"};
    sd.words = {{"apple", 0}, {"中国", 1}, {"apple", 2}, {"中", 3}, {"华夏", 1}};
    // Indexes count words from 0: Zhongguo and China belong to 中国, pomme to the first apple. Their
    // order here and in the .syn is not that of the words.
    sd.synonyms = {{"Zhongguo", 1}, {"pomme", 0}, {"China", 1}};
    sd.Make();
    return sd;
}

TEST(StarDictImport, FlatKeepsIdxOrderSynonymsAfterTheirWordAndSharedTextsOnce) {
    Converted converted;
    converted.Convert(Sample());
    CDict& dict = converted.Open();
    ASSERT_TRUE(dict.opened);
    EXPECT_EQ(dict.name, u"水果 & fruit");
    // Each word is followed by its synonyms, and two synonyms of one word keep their .syn order:
    // Zhongguo before China after 中国.
    EXPECT_EQ(NodeTitles(dict, dict.root),
              (Strings{"apple", "pomme", "中国", "Zhongguo", "China", "apple", "中", "华夏"}));
    const auto& e = dict.root.entries;
    EXPECT_EQ(Text(dict, e[0]), "a fruit\r\nred or green");
    EXPECT_EQ(Text(dict, e[2]), "China\r\nMiddle Kingdom");
    EXPECT_EQ(Text(dict, e[5]), "Apple Inc.\r\na company");  // a lone CR became CR LF
    EXPECT_EQ(Text(dict, e[6]), "centre");
    // Synonyms and words of one block point to one copy of its text.
    EXPECT_EQ(e[1].contentOffset, e[0].contentOffset);
    for (size_t i : {3, 4, 7})
        EXPECT_EQ(e[i].contentOffset, e[2].contentOffset) << i;
    EXPECT_NE(e[5].contentOffset, e[0].contentOffset);
    std::set<int32_t> texts;
    for (const IndexEntry& entry : e)
        texts.insert(entry.contentOffset);
    EXPECT_EQ(texts.size(), 4u);
    std::string content = qvtest::ReadFile(converted.Out() + "/book_content.dat");
    // Each text is followed by one zero byte. The three long texts have 21 bytes each and take 22,
    // "centre" takes 7, so the file has 73 bytes and no second copy.
    EXPECT_EQ(content.size(), std::string("a fruit\r\nred or green").size() + 1 +
                                  std::string("China\r\nMiddle Kingdom").size() + 1 +
                                  std::string("Apple Inc.\r\na company").size() + 1 + 7);
    EXPECT_EQ(converted.stats.entries, 8u);
    EXPECT_EQ(converted.stats.groups, 0u);
    EXPECT_EQ(converted.skippedFields, 0u);

    // All four search modes find the entries.
    CDictCatalog& catalog = *converted.catalog;
    EXPECT_EQ(Search(catalog, "apple", SearchType::kExact), (Strings{"apple", "apple"}));
    EXPECT_EQ(Search(catalog, "中", SearchType::kBegins), (Strings{"中国", "中"}));
    EXPECT_EQ(Search(catalog, "ong", SearchType::kContains), (Strings{"Zhongguo"}));
    // Full text looks in the contents, so each entry that shares the matching text is a hit,
    // although none of the titles holds the word.
    EXPECT_EQ(Search(catalog, "Kingdom", SearchType::kContains, true),
              (Strings{"中国", "Zhongguo", "China", "华夏"}));
}

TEST(StarDictImport, TreeGroupsByFirstCharacterInIdxOrderAndWritesTextsInWalkOrder) {
    Converted converted;
    converted.Convert(Sample(), {}, true);
    CDict& dict = converted.Open();
    ASSERT_TRUE(dict.opened);
    // Groups stand in the order in which their character first appears in the flat order of words
    // and synonyms: pomme, right after apple, opens p before 中国 opens 中.
    EXPECT_EQ(NodeTitles(dict, dict.root), (Strings{"a/", "p/", "中/", "Z/", "C/", "华/"}));
    EXPECT_EQ(NodeTitles(dict, *dict.root.Child(dict.root.entries[0])),
              (Strings{"apple", "apple"}));
    EXPECT_EQ(NodeTitles(dict, *dict.root.Child(dict.root.entries[2])), (Strings{"中国", "中"}));
    EXPECT_EQ(converted.stats.groups, 6u);

    // Walk order: apple, apple, pomme, 中国, 中, Zhongguo, China, 华夏. Each text lies where
    // the walk first meets it, in that order; later entries point back to it.
    std::vector<const IndexEntry*> walk = WalkEntries(dict.root);
    ASSERT_EQ(walk.size(), 8u);
    std::vector<int32_t> offsets;
    for (const IndexEntry* entry : walk)
        offsets.push_back(entry->contentOffset);
    // The names follow the block numbers in Sample(). The walk meets block 0 at entry 0, block 2
    // at entry 1, block 1 at entry 3 and block 3 at entry 4; entry 2 is pomme with block 0 again.
    int32_t t0 = offsets[0], t2 = offsets[1], t1 = offsets[3], t3 = offsets[4];
    EXPECT_EQ(t0, 0);
    EXPECT_LT(t0, t2);
    EXPECT_LT(t2, t1);
    EXPECT_LT(t1, t3);
    EXPECT_EQ(offsets, (std::vector<int32_t>{t0, t2, t0, t1, t3, t1, t1, t1}));
    EXPECT_EQ(Text(dict, *walk[2]), "a fruit\r\nred or green");
    EXPECT_EQ(Text(dict, *walk[7]), "China\r\nMiddle Kingdom");
    EXPECT_EQ(Search(*converted.catalog, "中", SearchType::kBegins), (Strings{"中国", "中"}));
}

// One word with a field of every kind, without a sametypesequence.
std::string EveryFieldKind() {
    // Text kinds and skipped kinds are mixed, so that a wrong field length or end would throw off
    // the fields after it. Data holding a zero byte is given with its size, as a plain literal
    // would end there.
    return Field('m', "meaning one") + Field('t', "/ap-l/") + Field('y', "りんご") +
           Field('l', "local text") + Field('l', "\xE9t\xE9") +
           Field('g', "<b>bold</b> &amp; <span foreground=\"red\">red</span>") +
           Field('x', "<k>apple</k>\n<dtrn>fruit</dtrn>") +
           Field('h', "line one<br>line two<p>para</p>&lt;tag&gt;&#20013;&#x56FD;") +
           Field('k', "<单词原型>apple</单词原型>") +
           Field('w', "'''bold''' [[Link|label]] [[plain]]") + Field('r', "img:pic.png") +
           Field('n', "wordnet") + Field('W', std::string("RIFF\0\x01", 6)) +
           Field('P', std::string("\x89PNG\0", 5)) + Field('X', "experimental") +
           Field('z', "unknown") + Field('Q', "unknown too");
}

// Decoded references are not taken for tags again, so the escaped tag in the h field survives as
// visible text. The decimal 20013 and hexadecimal 56FD references are 中 and 国. Skipped fields
// leave no blank line.
const char kEveryFieldText[] =
    "meaning one\r\n/ap-l/\r\nりんご\r\nlocal text\r\nbold & red\r\napple\r\nfruit\r\n"
    "line one\r\nline two\r\npara\r\n<tag>中国\r\napple\r\nbold label plain";

TEST(StarDictImport, CompressedFilesWithEveryFieldKindMatchThePlainOnes) {
    sdtest::StarDict sd;
    // Long enough for several dictzip chunks of 64 bytes.
    sd.blocks = {EveryFieldKind(), Field('m', std::string(300, 'x') + " end")};
    sd.words = {{"apple", 0}, {"long", 1}};
    sd.synonyms = {{"pomme", 0}};
    sd.Make();

    Converted plain;
    plain.Convert(sd);
    Converted compressed;
    sdtest::WriteOptions options;
    options.gzipIdx = true;
    options.dictzip = true;
    compressed.Convert(sd, options);
    ASSERT_TRUE(std::filesystem::exists(compressed.dir.Host("book.dict.dz")));
    // Makes sure the second run had no plain .idx to read; otherwise the comparison would prove
    // little.
    ASSERT_FALSE(std::filesystem::exists(compressed.dir.Host("book.idx")));

    for (Converted* converted : {&plain, &compressed}) {
        CDict& dict = converted->Open();
        ASSERT_TRUE(dict.opened);
        EXPECT_EQ(NodeTitles(dict, dict.root), (Strings{"apple", "pomme", "long"}));
        EXPECT_EQ(Text(dict, dict.root.entries[0]), kEveryFieldText);
        EXPECT_EQ(Text(dict, dict.root.entries[2]), std::string(300, 'x') + " end");
        // l not in UTF-8, r, n, W, P, X and the two unknown kinds.
        EXPECT_EQ(converted->skippedFields, 8u);
        EXPECT_EQ(converted->stats.replaced, 0u);
    }
    for (const char* file : {"book_index.dat", "book_title.dat", "book_content.dat"}) {
        // The output must not depend on how the source was packed, so the files are compared byte
        // by byte.
        EXPECT_EQ(qvtest::ReadFile(plain.Out() + "/" + file),
                  qvtest::ReadFile(compressed.Out() + "/" + file))
            << file;
    }
}

TEST(StarDictImport, SameTypeSequences) {
    struct Case {
        const char* sequence;
        std::vector<std::string> fields;
        const char* text;
        size_t skipped;
    };
    // A text field ends at its first zero byte even when it is last and needs none: 21 bytes go
    // in, the 16 before the zero come out. In "mW" the sound is last and has no length; in "Wm" it
    // has one, which must be used to find the text after it.
    const Case cases[] = {
        {"m", {"plain\ntext"}, "plain\r\ntext", 0},
        {"m", {std::string("ends at its zero\0rest", 21)}, "ends at its zero", 0},
        {"tm", {"/t/", "meaning"}, "/t/\r\nmeaning", 0},
        {"mW", {"with sound", std::string("\0\1\2", 3)}, "with sound", 1},
        {"Wm", {std::string("wav\0", 4), "after sound"}, "after sound", 1},
        {"hm", {"<i>html</i>", ""}, "html", 0},
        {"m", {""}, "", 0},
    };
    for (const Case& c : cases) {
        sdtest::StarDict sd;
        sd.sameTypeSequence = c.sequence;
        sd.blocks = {SameTypeFields(c.sequence, c.fields)};
        sd.words = {{"word", 0}};
        sd.Make();
        Converted converted;
        converted.Convert(sd);
        CDict& dict = converted.Open();
        ASSERT_EQ(dict.root.entries.size(), 1u) << c.sequence;
        EXPECT_EQ(Text(dict, dict.root.entries[0]), c.text) << c.sequence;
        EXPECT_EQ(converted.skippedFields, c.skipped) << c.sequence;
    }
}

TEST(StarDictImport, IfoVariantsThatAreRead) {
    struct Case {
        const char* what;
        std::function<void(sdtest::StarDict&)> change;
        std::u16string name;
    };
    // In the 2.4.2 case the key idxoffsetbits is written while offsets stay 4 bytes wide, so a
    // reader that obeyed it would misread the .idx. A dicttype without a value passes; the damage
    // table refuses one with a value.
    const Case cases[] = {
        {"LF", [](sdtest::StarDict&) {}, u"Test book"},
        {"CR LF", [](sdtest::StarDict& sd) { sd.lineEnd = "\r\n"; }, u"Test book"},
        {"CR", [](sdtest::StarDict& sd) { sd.lineEnd = "\r"; }, u"Test book"},
        {"3.0.0 with 64-bit offsets",
         [](sdtest::StarDict& sd) {
             // Both are needed: offsetBits makes Make() write 8-byte offsets and the key, and the
             // key counts only with this version.
             sd.version = "3.0.0";
             sd.offsetBits = 64;
         },
         u"Test book"},
        {"3.0.0 without idxoffsetbits", [](sdtest::StarDict& sd) { sd.version = "3.0.0"; },
         u"Test book"},
        // idxoffsetbits counts only in 3.0.0.
        {"2.4.2 ignores idxoffsetbits",
         [](sdtest::StarDict& sd) { sd.extraIfoLines = {"idxoffsetbits=64"}; }, u"Test book"},
        {"a value holding =", [](sdtest::StarDict& sd) { sd.bookName = "a=b"; }, u"a=b"},
        {"other keys and lines",
         [](sdtest::StarDict& sd) {
             sd.extraIfoLines = {"author=Someone", "description=a <br> b", "", "no equals sign",
                                 "dicttype="};
         },
         u"Test book"},
    };
    for (const Case& c : cases) {
        sdtest::StarDict sd;
        sd.blocks = {Field('m', "first"), Field('m', "second")};
        sd.words = {{"one", 0}, {"two", 1}};
        // Called before Make(), so the change shapes the bytes that are generated. In the damage
        // table it comes after Make() and breaks finished bytes.
        c.change(sd);
        sd.Make();
        Converted converted;
        ASSERT_NO_THROW(converted.Convert(sd)) << c.what;
        CDict& dict = converted.Open();
        EXPECT_EQ(dict.name, c.name) << c.what;
        ASSERT_EQ(NodeTitles(dict, dict.root), (Strings{"one", "two"})) << c.what;
        // The second text shows that offsets were read right: the first word's offset is 0, but
        // this one is 7, after the letter m, five letters and zero byte of the first block.
        EXPECT_EQ(Text(dict, dict.root.entries[1]), "second") << c.what;
    }
}

TEST(StarDictImport, TitlesAndCharactersWithoutGbkForm) {
    sdtest::StarDict sd;
    sd.sameTypeSequence = "m";
    // 😀 and ♫ have no GBK form and become ?; the ? already in the text is no replacement, so the
    // count below is 2 while the result shows three.
    sd.blocks = {"smile", "good 😀 ♫ ?", "broken"};
    sd.words = {{"😀", 0}, {"好", 1}, {"\xFF", 2}};
    sd.synonyms = {{"smiley", 0}};  // keeps the text of a word that is left out
    sd.Make();
    Converted converted;
    converted.Convert(sd);
    CDict& dict = converted.Open();
    // "smiley" stands where 😀 would have been: dropping a word does not drop its synonym or its
    // text.
    EXPECT_EQ(NodeTitles(dict, dict.root), (Strings{"smiley", "好"}));
    EXPECT_EQ(Text(dict, dict.root.entries[0]), "smile");
    EXPECT_EQ(Text(dict, dict.root.entries[1]), "good ? ? ?");
    EXPECT_EQ(converted.stats.leftOut, 2u);  // 😀 and the title that is not UTF-8
    EXPECT_EQ(converted.stats.replaced, 2u);
}

// The converted files must fit the format's offsets; the writer's refusal comes through.
TEST(StarDictImport, TextsBeyondTheOffsetLimitAreRefused) {
    sdtest::StarDict sd;
    sd.sameTypeSequence = "m";
    // With its zero byte "aaaa" takes 5 bytes, offsets 0 to 4, which is what makes a limit of 4
    // too small.
    sd.blocks = {"aaaa", "bbbb"};
    sd.words = {{"a", 0}, {"b", 1}, {"c", 0}};
    sd.Make();
    qvtest::TempDir dir;
    std::string ifo = sdtest::Write(sd, dir.host(), "book");
    StarDictBook book(ifo);
    FormatLimits limits;
    limits.maxOffset = 4;  // the second text would start at 5
    DictWriter refusing(dir.Host("out"), "book", false, limits);
    EXPECT_THROW(book.AddTo(refusing), BuildError);
    limits.maxOffset = 5;  // fits: the third entry shares the first text
    // The same book goes to a second writer, with a folder of its own, since the exception left
    // the first one's output unfinished.
    DictWriter fitting(dir.Host("out2"), "book", false, limits);
    EXPECT_NO_THROW(book.AddTo(fitting));
}

TEST(StarDictMarkup, TagsCommentsAndReferences) {
    struct Case {
        char type;
        const char* markup;
        const char* text;
    };
    // A < before a space or without a closing > stays text, and a > in a quoted attribute does not
    // close the tag. A comment without an end swallows the rest. Script and style go with their
    // contents, up to their own end tag, so another end tag inside a script does not stop it.
    // Neighbouring block tags make one line break, but each br makes its own.
    const Case cases[] = {
        {'h', "a < b and c > d", "a < b and c > d"},
        {'h', "unclosed <tag", "unclosed <tag"},
        {'h', "<a href=\"x>y\" title='q>r'>link</a>", "link"},
        {'h', "<!-- a note -->text<!-- unended", "text"},
        {'x', "<![CDATA[<raw> &amp;]]> after", "<raw> &amp; after"},
        {'h', "<style>p { color: red }</style>shown", "shown"},
        {'h', "<script>if (a</b) x();</script>ok", "ok"},
        {'h', "<SCRIPT>x</Script>ok", "ok"},
        {'h', "<p>one</p>\n<p>two</p>", "one\ntwo"},
        {'h', "<div><div>x</div></div>y<li>z", "x\ny\nz"},
        {'h', "a<br/>b<BR>c<br class=\"x\">", "a\nb\nc\n"},
        {'h', "<p>only</p>", "only"},
        {'g', "&lt;&gt;&amp;&quot;&apos;&nbsp;|", "<>&\"' |"},
        {'g', "&#65;&#x42;&#X43;&#x4e2d;&#128512;", "ABC中😀"},
        {'g', "&#0;&#xD800;&#1114112;&#;&#x;&#12a;", "&#0;&#xD800;&#1114112;&#;&#x;&#12a;"},
        {'g', "&unknown; &AMP; & alone &amp", "&unknown; &AMP; & alone &amp"},
        {'k', "<单词原型>apple</单词原型><解释>fruit</解释>", "applefruit"},
        {'w', "''it'' and '''bold''' and '''''both'''''", "it and bold and both"},
        {'w', "[[target|label]] [[a|b|c]] [[plain]] [[open", "label c plain [[open"},
        {'w', "<ref>note</ref> &amp;", "note &"},
        {'h', "'''kept''' [[kept]]", "'''kept''' [[kept]]"},  // wiki markup only in w
    };
    // References are decoded only when well formed: 0, the surrogate D800 and 1114112, one past
    // the last Unicode code point, stay as written, as do names in the wrong case or without a
    // semicolon. Wiki quotes and links count only in w fields; of [[a|b|c]] the last part remains.
    for (const Case& c : cases) {
        // Breaks are still LF here and one at the end is kept; StarDictText() makes them CR LF and
        // drops the trailing ones.
        EXPECT_EQ(TextWithoutMarkup(c.markup, c.type), c.text) << c.markup;
    }
}

TEST(GzipInflate, MembersLimitsAndDamage) {
    // Two gzip members in one string, the second a dictzip one with chunks of 1024 bytes: 3 bytes
    // and 5000 bytes give the total of 5003.
    std::string two = sdtest::Gzip("abc") + sdtest::Gzip(std::string(5000, 'd'), 1024);
    Inflated whole = InflateGzip(two, "two.gz");
    EXPECT_EQ(whole.data, "abc" + std::string(5000, 'd'));  // members inflate in turn
    EXPECT_EQ(whole.total, 5003u);
    // The limit of 4 falls one byte into the second member. With false the surplus is dropped, yet
    // `total` counts it; with true, below, it is an error.
    Inflated kept = InflateGzip(two, "two.gz", {4, false});
    EXPECT_EQ(kept.data, "abcd");  // the rest inflated, checked and dropped
    EXPECT_EQ(kept.total, 5003u);
    EXPECT_EQ(InflateGzip(sdtest::Gzip(""), "empty.gz").total, 0u);
    // Cutting one byte hits the trailer of the second member; the first 10 bytes are just the
    // header of the first. Bytes after a whole member must be another member, so "junk" is damage.
    const std::pair<std::string, const char*> refused[] = {
        {two + "junk", "damaged"},         {two.substr(0, two.size() - 1), "ends early"},
        {two.substr(0, 10), "ends early"}, {"", "not a gzip file"},
        {"\x1F", "not a gzip file"},
    };
    for (const auto& [bytes, words] : refused) {
        try {
            InflateGzip(bytes, "x.gz");
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const BuildError& error) {
            std::string message = error.what();
            EXPECT_EQ(message.rfind("x.gz: ", 0), 0u) << message;
            EXPECT_NE(message.find(words), std::string::npos) << message;
        }
    }
    // The limit is inclusive: 5003 bytes pass a limit of 5003 and fail one of 5002.
    EXPECT_THROW(InflateGzip(two, "two.gz", {5002, true}), BuildError);
    EXPECT_EQ(InflateGzip(two, "two.gz", {5003, true}).total, 5003u);
}

TEST(StarDictFields, TextFieldsJoinWithCrLf) {
    // b and e lose their trailing line ends before the fields are joined, and the lone CR between
    // c and d becomes CR LF. The W field counts as skipped, not as text.
    std::string block = Field('m', "a\nb\n") + Field('m', "c\rd") + Field('m', "") +
                        Field('t', "e\r\n\n") + Field('W', "sound");
    std::vector<StarDictField> fields = SplitStarDictFields(block, "");
    ASSERT_EQ(fields.size(), 5u);
    size_t skipped = 0;
    EXPECT_EQ(StarDictText(fields, skipped), "a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(skipped, 1u);
    EXPECT_TRUE(IsUtf8("中文 text"));
    // Sequences cut short, an overlong zero, a surrogate and a value past U+10FFFF: bytes that
    // resemble UTF-8 but that the standard forbids.
    for (const char* bad : {"\xE9", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8"})
        EXPECT_FALSE(IsUtf8(bad)) << bad;
}

// What every damage case starts from: two words, a synonym, fields of both cases.
sdtest::StarDict Healthy() {
    sdtest::StarDict sd;
    // In the .dict the m field fills bytes 0 to 6, the letter W is byte 7, its length bytes 8 to
    // 11 and "wav" bytes 12 to 14; the second block starts at 15. Damage cases aim at these
    // places, so changing a text here means recomputing them.
    sd.blocks = {Field('m', "first") + Field('W', "wav"), Field('m', "second")};
    sd.words = {{"one", 0}, {"two", 1}};
    sd.synonyms = {{"uno", 0}};
    sd.Make();
    return sd;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    // A pattern that is not found would leave the bytes healthy and the case would test nothing,
    // so it is an error. Only the first match is replaced.
    if (at == std::string::npos)
        throw std::runtime_error("not found: " + from);
    text.replace(at, from.size(), to);
}

void EditFile(const std::string& path, const std::function<void(std::string&)>& edit) {
    std::string bytes = qvtest::ReadFile(path);
    edit(bytes);
    qvtest::WriteFile(path, bytes);
}

TEST(StarDictImport, DamagedFilesAreRefusedNamingTheFile) {
    using Change = std::function<void(sdtest::StarDict&)>;
    using FileChange = std::function<void(const std::string& base)>;
    struct Case {
        const char* what;
        Change change;          // on the files' bytes before they are written
        FileChange changeFile;  // on the written files
        bool compressed;        // .idx.gz and .dict.dz
        const char* file;       // the file the message names
        const char* words;      // a part of the message
    };
    auto ifoLine = [](const std::string& from, const std::string& to) -> Change {
        return [=](sdtest::StarDict& sd) { Replace(sd.ifo, from, to); };
    };
    auto addIfo = [](const std::string& line) -> Change {
        return [=](sdtest::StarDict& sd) { sd.ifo += line + "\n"; };
    };
    const Change none = [](sdtest::StarDict&) {};
    const FileChange asWritten = [](const std::string&) {};
    auto remove = [](const char* suffix) -> FileChange {
        return [=](const std::string& base) { std::filesystem::remove(base + suffix); };
    };
    auto edit = [](const char* suffix, std::function<void(std::string&)> how) -> FileChange {
        return [=](const std::string& base) { EditFile(base + suffix, how); };
    };
    auto cut = [](size_t bytes) {
        return [=](std::string& data) { data.resize(data.size() - bytes); };
    };
    // Counts from the end: 8 is the first byte of the CRC in the gzip trailer, 4 the first of the
    // length. Changing one bit guarantees a wrong value.
    auto flip = [](size_t fromEnd) {
        return [=](std::string& data) { data[data.size() - fromEnd] ^= 1; };
    };
    // The .idx holds "one" and "two" in 12 bytes each (word, zero, offset, size), the .dict
    // their blocks of 15 and 8 bytes, the .syn "uno" in 8.
    const Case cases[] = {
        // .ifo
        {"not an .ifo", ifoLine("StarDict's dict ifo file", "StarDict dict file"), asWritten, false,
         "book.ifo", "not a StarDict .ifo file"},
        {"a tree dictionary", ifoLine("dict ifo", "treedict ifo"), asWritten, false, "book.ifo",
         "treedict"},
        {"a tree dictionary by its key", addIfo("tdxfilesize=10"), asWritten, false, "book.ifo",
         "treedict"},
        {"a storage file", ifoLine("dict ifo", "storage ifo"), asWritten, false, "book.ifo",
         "storage"},
        {"a version not read", ifoLine("version=2.4.2", "version=2.5.0"), asWritten, false,
         "book.ifo", "version 2.5.0 cannot be read"},
        {"no version", ifoLine("version=2.4.2", "author=x"), asWritten, false, "book.ifo",
         "no version="},
        {"a dicttype", addIfo("dicttype=wordnet"), asWritten, false, "book.ifo",
         "dicttype wordnet"},
        {"idxoffsetbits not read",
         [](sdtest::StarDict& sd) {
             // Only version 3.0.0 heeds idxoffsetbits, so without this the value 48 would go
             // unnoticed.
             Replace(sd.ifo, "version=2.4.2", "version=3.0.0");
             sd.ifo += "idxoffsetbits=48\n";
         },
         asWritten, false, "book.ifo", "idxoffsetbits 48"},
        {"no bookname", ifoLine("bookname=Test book", "name=x"), asWritten, false, "book.ifo",
         "no bookname="},
        {"an empty bookname", ifoLine("bookname=Test book", "bookname="), asWritten, false,
         "book.ifo", "bookname is empty"},
        {"a wordcount that is no number", ifoLine("wordcount=2", "wordcount=2x"), asWritten, false,
         "book.ifo", "wordcount is not a number"},
        {"a negative idxfilesize", ifoLine("idxfilesize=", "idxfilesize=-"), asWritten, false,
         "book.ifo", "idxfilesize is not a number"},
        {"a sametypesequence with a digit", addIfo("sametypesequence=m1"), asWritten, false,
         "book.ifo", "sametypesequence"},
        {"a zero byte in the .ifo", addIfo(std::string("x=\0", 3)), asWritten, false, "book.ifo",
         "zero byte"},
        {"a missing .ifo", none, remove(".ifo"), false, "book.ifo", "cannot find"},
        // .idx
        {"a missing .idx", none, remove(".idx"), false, "book.idx.gz", "cannot find"},
        {"idxfilesize differs", ifoLine("idxfilesize=24", "idxfilesize=25"), asWritten, false,
         "book.idx", "idxfilesize says 25"},
        {"more words than wordcount", ifoLine("wordcount=2", "wordcount=1"), asWritten, false,
         "book.idx", "wordcount says 1"},
        {"fewer words than wordcount", ifoLine("wordcount=2", "wordcount=3"), asWritten, false,
         "book.idx", "wordcount says 3"},
        {"a word cut off",
         [](sdtest::StarDict& sd) {
             sd.idx.resize(15);  // "two" without its zero byte
             // The stated size has to follow, or the size check would refuse the file before the
             // missing zero byte is found.
             Replace(sd.ifo, "idxfilesize=24", "idxfilesize=15");
         },
         asWritten, false, "book.idx", "word 2 has no zero byte"},
        {"numbers cut off",
         [](sdtest::StarDict& sd) {
             // 12 bytes for "one", 4 for "two" with its zero byte and 4 for the offset; the size
             // is missing.
             sd.idx.resize(20);
             Replace(sd.ifo, "idxfilesize=24", "idxfilesize=20");
         },
         asWritten, false, "book.idx", "word 2 \"two\" is cut off before its offset and size"},
        {"an empty word", [](sdtest::StarDict& sd) { sd.idx[0] = 0; }, asWritten, false, "book.idx",
         "word 1 is empty"},
        {"data past the .dict", [](sdtest::StarDict& sd) { sd.dict.pop_back(); }, asWritten, false,
         "book.idx", "reaches past the end of"},
        {"an offset past the .dict", [](sdtest::StarDict& sd) { sd.idx[16] = '\x7F'; }, asWritten,
         false, "book.idx", "word 2 \"two\""},
        {"an offset that wraps around",
         [](sdtest::StarDict& sd) {
             Replace(sd.ifo, "version=2.4.2", "version=3.0.0");
             sd.ifo += "idxoffsetbits=64\n";
             // The first offset, 2 below 2 to the power of 64, plus the size 4 wraps to 2, which
             // lies inside the .dict of 23 bytes; a check by plain addition would accept it. The
             // two records take 16 bytes each, hence the 32 below.
             sd.idx = std::string("one\0", 4) + sdtest::BigEndian64(UINT64_MAX - 1) +
                      sdtest::BigEndian32(4) + std::string("two\0", 4) + sdtest::BigEndian64(0) +
                      sdtest::BigEndian32(1);
             Replace(sd.ifo, "idxfilesize=24", "idxfilesize=32");
         },
         asWritten, false, "book.idx", "reaches past the end of"},
        // .idx.gz
        {"a truncated .idx.gz", none, edit(".idx.gz", cut(9)), true, "book.idx.gz", "ends early"},
        {"a wrong CRC in the .idx.gz", none, edit(".idx.gz", flip(8)), true, "book.idx.gz",
         "incorrect data check"},
        {"an .idx.gz longer than idxfilesize", ifoLine("idxfilesize=24", "idxfilesize=23"),
         asWritten, true, "book.idx.gz", "more than the expected 23 bytes"},
        {"an .idx.gz shorter than idxfilesize", ifoLine("idxfilesize=24", "idxfilesize=25"),
         asWritten, true, "book.idx.gz", "idxfilesize says 25"},
        {"an .idx.gz that is no gzip file", none,
         edit(".idx.gz", [](std::string& data) { data[0] = 'x'; }), true, "book.idx.gz",
         "not a gzip file"},
        // .dict and .dict.dz
        {"a missing .dict", none, remove(".dict"), false, "book.dict.dz", "cannot find"},
        {"a truncated .dict.dz", none, edit(".dict.dz", cut(5)), true, "book.dict.dz",
         "ends early"},
        {"a wrong CRC in the .dict.dz", none, edit(".dict.dz", flip(8)), true, "book.dict.dz",
         "incorrect data check"},
        {"a wrong length in the .dict.dz", none, edit(".dict.dz", flip(4)), true, "book.dict.dz",
         "incorrect length check"},
        {"damaged data in the .dict.dz", none,
         edit(".dict.dz", [](std::string& data) { data.insert(data.size() - 8, "junk"); }), true,
         "book.dict.dz", "damaged compressed data"},
        {"a .dict.dz shorter than its words", [](sdtest::StarDict& sd) { sd.dict.pop_back(); },
         asWritten, true, "book.dict.dz", "reaches past the end of"},
        {"a text field without its zero byte",
         [](sdtest::StarDict& sd) {
             // The word's size drops from 8 to 7 with the byte, so the data still fits the .dict
             // and the field check is reached.
             sd.dict.pop_back();
             Replace(sd.idx, std::string("\0\0\0\x08", 4), std::string("\0\0\0\x07", 4));
         },
         asWritten, false, "book.dict: word 2 \"two\"", "no zero byte"},
        {"a length past the word's data", [](sdtest::StarDict& sd) { sd.dict[7 + 4] = 9; },
         asWritten, false, "book.dict: word 1 \"one\"", "runs past the word's data"},
        {"a length cut off",
         [](sdtest::StarDict& sd) {
             // Of 15 bytes 10 remain: 7 for the m field, the letter W and two of its four length
             // bytes.
             Replace(sd.idx, std::string("\0\0\0\x0F", 4), std::string("\0\0\0\x0A", 4));
         },
         asWritten, false, "book.dict: word 1 \"one\"", "length of a field of type W is cut off"},
        {"a sametypesequence field without its zero byte",
         [](sdtest::StarDict& sd) {
             // The second word's block "msecond\0" holds one field ended by a zero byte,
             // the second ends at the block's end, but the third is still to come.
             sd.ifo += "sametypesequence=mmm\n";
         },
         asWritten, false, "book.dict: word 2", "no zero byte"},
        // .syn
        {"a synonym cut off", [](sdtest::StarDict& sd) { sd.syn.resize(3); }, asWritten, false,
         "book.syn", "word 1 has no zero byte"},
        {"a synonym's index cut off", [](sdtest::StarDict& sd) { sd.syn.resize(6); }, asWritten,
         false, "book.syn", "cut off before its index"},
        {"an index at wordcount", [](sdtest::StarDict& sd) { sd.syn[7] = 2; }, asWritten, false,
         "book.syn", "index 2 of the .idx, past its last word"},
        {"synwordcount differs", ifoLine("synwordcount=1", "synwordcount=2"), asWritten, false,
         "book.syn", "synwordcount says 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh healthy data, so it holds just the damage made by its two
        // changes, one before and one after the files are written.
        sdtest::StarDict sd = Healthy();
        c.change(sd);
        Converted converted;
        sdtest::WriteOptions options;
        options.gzipIdx = options.dictzip = c.compressed;
        std::string ifo = sdtest::Write(sd, converted.dir.host(), "book", options);
        c.changeFile(converted.dir.host() + "/book");
        try {
            // Constructing the book must be enough to find the damage, even inside single fields;
            // no writer exists yet, so no output can have been made.
            StarDictBook book(ifo);
            ADD_FAILURE() << "accepted";
        } catch (const BuildError& error) {
            std::string message = error.what();
            // c.file may go on into the message, as in "book.dict: word 2", which pins the file
            // and the word together.
            EXPECT_NE(message.find(converted.dir.host() + "/" + c.file), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.words), std::string::npos) << message;
        }
    }
}

TEST(StarDictImport, TheHealthyCaseOfTheDamageTableIsRead) {
    // Guards the damage table: undamaged data passes in both forms, so its refusals come from the
    // damage.
    for (bool compressed : {false, true}) {
        Converted converted;
        sdtest::WriteOptions options;
        options.gzipIdx = options.dictzip = compressed;
        converted.Convert(Healthy(), options);
        CDict& dict = converted.Open();
        EXPECT_EQ(NodeTitles(dict, dict.root), (Strings{"one", "uno", "two"}));
        // "uno" has the text of "one"; their block's W field is the single skipped field, counted
        // once although two entries share the block.
        EXPECT_EQ(Text(dict, dict.root.entries[1]), "first");
        EXPECT_EQ(converted.skippedFields, 1u);
    }
}

}  // namespace
