/*
 * Tests TString, a reference-counted string whose copies share one block until one of them writes
 * and gets its own. The tests pin down how the buffer is sized, how searches and replacements use
 * the case, direction and replace-all flags and a start offset, and how positions past the end and
 * out-of-range numbers are clamped rather than failing. A randomized run checks the plain
 * operations against std::string as a model, and a threaded run checks that the share count
 * survives concurrent copies.
 */
#include "framework/core/TString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Reduces a comparison to -1, 0 or 1, because TString::Compare and std::string::compare are only
// checked to agree in sign.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(TString, EmptyAndNullAreTheSameString) {
    const TString null;
    const TString fromEmpty("");
    const TString fromNullPointer(static_cast<const char*>(nullptr));
    for (const TString* s : {&null, &fromEmpty, &fromNullPointer}) {
        EXPECT_EQ(s->Length(), 0u);
        EXPECT_STREQ(s->CStr(), "");
        // Reading index 0 of an empty string is allowed and yields the terminator, whichever way
        // the string was made.
        EXPECT_EQ(s->GetAt(0), '\0');
        EXPECT_EQ(s->ToInt(), 0);
    }
    EXPECT_EQ(null.Compare(fromEmpty), 0);
    EXPECT_TRUE(null == fromNullPointer);
    EXPECT_LT(null.Compare("a"), 0) << "empty sorts before every non-empty string";
}

TEST(TString, CopiesShareUntilOneWrites) {
    TString original("abc");
    TString copy = original;
    // Two holders, the original and its copy, point at one block.
    EXPECT_EQ(original.ShareCount(), 2);
    EXPECT_EQ(original.CStr(), copy.CStr()) << "a copy shares the block";

    using Edit = void (*)(TString&);
    // Each edit is a separate write path, and each must unshare before it touches the bytes,
    // including Reserve, which changes no text.
    const Edit edits[] = {
        [](TString& s) { s.Append("d", 1); },
        [](TString& s) { s += TString("xyz"); },
        [](TString& s) { s.WriteAt(0, "Z", 1, false); },
        [](TString& s) { s.Erase(0, 1); },
        [](TString& s) { s.ToLower(); },
        [](TString& s) { s.Replace("b", "B"); },
        [](TString& s) { s.Reserve(100); },
    };
    for (Edit edit : edits) {
        // The writer is a third holder until its edit detaches it; the original and copy must see
        // no change.
        TString writer = original;
        edit(writer);
        EXPECT_STREQ(original.CStr(), "abc");
        EXPECT_STREQ(copy.CStr(), "abc");
        // Compares the pointers, not the text: the writer's bytes must live in another block.
        EXPECT_NE(writer.CStr(), original.CStr()) << "the writer got its own block";
    }
    // The count is back to two because each writer let go of the shared block when it wrote.
    EXPECT_EQ(original.ShareCount(), 2);
}

// Worked numbers: text constructors use strlen + 1 with no floor ("ab" gives 3, 19 chars give 20),
// while length-based construction, concatenation and Reserve keep a floor of 16 (3 chars give 16,
// 20 chars give 21). A 17-character sum gives 18. Append doubles: 19 chars in 20 plus 2 more need
// 22, so 40; "abc" in 4 plus 9 needs 13, so 4, 8, then 16. Writing at 20 into nothing needs 20 + 1
// + 1 = 22. Reserve never goes below length + 1 (30 chars give 31).
TEST(TString, CapacityFollowsTheSizingRules) {
    using Make = TString (*)();
    const struct {
        const char* what;
        Make make;
        int capacity;
    } cases[] = {
        {"empty", [] { return TString(); }, 0},
        {"from text: strlen + 1", [] { return TString("0123456789012345678"); }, 20},
        {"from short text", [] { return TString("ab"); }, 3},
        {"from null pointer", [] { return TString(static_cast<const char*>(nullptr)); }, 16},
        {"from chars and length", [] { return TString("abcdef", 3); }, 16},
        {"from long chars and length", [] { return TString(std::string(20, 'x').c_str(), 20); }, 21},
        {"concatenation", [] { return TString("ab") + TString("cd"); }, 16},
        {"long concatenation", [] { return TString("0123456789") + TString("0123456789"); }, 21},
        {"one character", [] { return TString("0123456789012345") + 'x'; }, 18},
        {"substring", [] { return TString("0123456789012345678").Substring(1); }, 19},
        {"write into nothing", [] { TString s; s.WriteAt(20, "x", 1, true); return s; }, 22},
        {"append doubles", [] { TString s("0123456789012345678"); s.Append("xy", 2); return s; }, 40},
        {"append doubles until it fits", [] { TString s("abc"); s.Append(std::string(9, 'x').c_str(), 9); return s; }, 16},
        {"reserve", [] { TString s("abc"); s.Reserve(100); return s; }, 100},
        {"reserve small", [] { TString s("abc"); s.Reserve(4); return s; }, 16},
        {"reserve below the text", [] { TString s(std::string(30, 'x').c_str()); s.Reserve(20); return s; }, 31},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make().Capacity(), c.capacity) << c.what;

    // Besides the capacity, the text itself must keep all 30 characters after a smaller Reserve.
    TString kept(std::string(30, 'x').c_str());
    kept.Reserve(20);
    EXPECT_EQ(kept.Length(), 30u) << "reserving never cuts the text";
}

// WriteAt returns the position just past the written bytes, not the new length: writing two bytes
// at 1 returns 3 even though "aXYdef" is six long. With terminate set, the text ends there
// ("aXQ"), and kNone writes at the current end (3 + 3 = 6).
TEST(TString, WriteAtPositionsAndTerminates) {
    TString s("abcdef");
    EXPECT_EQ(s.WriteAt(1, "XY", 2, false), 3u);
    EXPECT_STREQ(s.CStr(), "aXYdef");
    EXPECT_EQ(s.WriteAt(2, "Q", 1, true), 3u);
    EXPECT_STREQ(s.CStr(), "aXQ");
    EXPECT_EQ(s.WriteAt(TString::kNone, "end", 3, true), 6u);
    EXPECT_STREQ(s.CStr(), "aXQend");

    TString blank;
    EXPECT_EQ(blank.WriteAt(0, "hi", 2, true), 2u);
    EXPECT_STREQ(blank.CStr(), "hi");

    TString self("ab");
    // Each += appends the string to itself, so 2 characters double six times to 128; the source is
    // the block being grown.
    for (int i = 0; i < 6; ++i) self += self;
    EXPECT_EQ(self.Length(), 128u);
    EXPECT_EQ(self.Find("ba"), 1);
    // The source pointer points into the string's own buffer, which the append may move, yet the
    // three bytes from offset 1 ("bab") must arrive intact.
    self.Append(self.CStr() + 1, 3);
    EXPECT_EQ(self.Substring(128).CStr(), std::string("bab"));
}

TEST(TString, ConcatenationAndConstruction) {
    EXPECT_STREQ((TString("ab") + TString("cd")).CStr(), "abcd");
    EXPECT_STREQ((TString() + TString()).CStr(), "");
    EXPECT_STREQ((TString("ab") + 'c').CStr(), "abc");
    EXPECT_STREQ(TString("abcdef", 3).CStr(), "abc");
    // A null pointer with length 0 gives the empty string.
    EXPECT_STREQ(TString(nullptr, 0).CStr(), "");
    TString assigned;
    assigned = "text";
    const TString& itself = assigned;
    // Self-assignment through a reference must keep the text rather than release it first.
    assigned = itself;
    EXPECT_STREQ(assigned.CStr(), "text");
    EXPECT_EQ(TString("42abc").ToInt(), 42);
    // ToInt and ToFloat read a leading number and ignore what follows; "%.1f" of 1.25 prints as
    // printf does, "1.2".
    EXPECT_FLOAT_EQ(TString("2.5").ToFloat(), 2.5f);
}

// Numbers read from files may be out of range; they saturate instead of wrapping or worse.
TEST(TString, ToIntReadsLikeAtoiAndSaturates) {
    // Leading blanks are skipped, a "+" or "-" sign is accepted, and trailing text is ignored. One
    // past the int maximum already clamps to the maximum; the minimum is spelled "-2147483647 - 1"
    // because 2147483648 is not an int literal.
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"abc", 0},
        {"  -17x", -17},
        {"+8", 8},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"4294967296", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-4294967296", -2147483647 - 1},
        {"-99999999999999999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(TString(text).ToInt(), value) << text;
}

// Both Format and Printf cap at 4095 characters, so 4096 or 10000 produced characters keep 4095;
// Printf also replaces the old text.
TEST(TString, FormatKeepsAtMost4095Characters) {
    const struct {
        size_t produced;
        size_t kept;
    } cases[] = {{0, 0}, {10, 10}, {4095, 4095}, {4096, 4095}, {10000, 4095}};
    for (const auto& c : cases) {
        std::string text(c.produced, 'x');
        TString formatted = TString::Format("%s", text.c_str());
        EXPECT_EQ(formatted.Length(), c.kept) << c.produced;
        TString printed("old");
        printed.Printf("%s", text.c_str());
        EXPECT_EQ(printed.Length(), c.kept) << c.produced;
    }
    EXPECT_STREQ(TString::Format("%d-%s-%.1f", 7, "x", 1.25).CStr(), "7-x-1.2");
}

// The cases expect exactly -1, 0 or 1, not just a sign, and < and == must agree with Compare.
TEST(TString, CompareIsByteOrderAsUnsignedChars) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"B", "a", -1},        // upper case before lower case
        {"abc", "abc", 0},
        {"ab", "abc", -1},
        {"\xE9", "z", 1},      // bytes above 127 sort after ASCII
        {"", "", 0},
        {"a", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TString(c.a).Compare(c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(TString(c.a) < TString(c.b), c.expected < 0);
        EXPECT_EQ(TString(c.a) == TString(c.b), c.expected == 0);
    }
    // std::map orders keys by operator<, so the empty key sorts first, and a default TString finds
    // the "" key.
    std::map<TString, int> byName{{"b", 2}, {"a", 1}, {"", 0}};
    EXPECT_EQ(byName.begin()->second, 0);
    EXPECT_EQ(byName.at(TString()), 0);
}

// A backwards start counts from the end: start 2 passes over the "b" at 4 and finds the one at 1.
// A forward start past the last candidate gives -1. An empty needle matches at the start going
// forward (1), at the length going backwards (3), and at 0 in an empty text.
TEST(TString, FindCharAndFindFollowFlagsAndStart) {
    const int ignoreCase = TString::kIgnoreCase;
    const int backwards = TString::kBackwards;
    const struct {
        const char* text;
        const char* needle;
        int flags;
        unsigned start;
        int expected;
    } cases[] = {
        {"abcabc", "b", 0, 0, 1},
        {"abcabc", "b", backwards, 0, 4},
        {"abcabc", "b", backwards, 2, 1},   // backwards start counts from the end
        {"abcabc", "b", 0, 2, 4},
        {"abcabc", "bc", 0, 5, -1},         // past the last candidate
        {"abcabc", "bc", backwards, 0, 4},
        {"abcabc", "BC", 0, 0, -1},
        {"abcabc", "BC", ignoreCase, 0, 1},
        {"abcabc", "BC", ignoreCase | backwards, 0, 4},
        {"abc", "abcd", 0, 0, -1},
        {"abc", "", 0, 1, 1},               // empty needle: the first candidate
        {"abc", "", backwards, 0, 3},
        {"", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TString(c.text).Find(c.needle, c.flags, c.start), c.expected)
            << c.text << " / " << c.needle << " flags " << c.flags << " start " << c.start;
        // FindChar is checked on the same cases whenever the needle is one character, so both
        // searches must follow the same rules.
        if (std::strlen(c.needle) == 1) {
            EXPECT_EQ(TString(c.text).FindChar(c.needle[0], c.flags, c.start), c.expected) << c.needle;
        }
    }
    EXPECT_EQ(TString("abc").FindChar('B', ignoreCase), 1);
    // A forward start at the length, or a backwards start beyond it, finds nothing even for a
    // character present in the text.
    EXPECT_EQ(TString("abc").FindChar('a', 0, 3), -1);
    EXPECT_EQ(TString("abc").FindChar('a', backwards, 5), -1);
}

// Without kReplaceAll only one match changes: the first, or the last with kBackwards ("abab"
// becomes "abx"). With a start of 1 the match at 0 is skipped. A needle longer than the text, or
// an empty one, leaves it unchanged.
TEST(TString, ReplaceOnceAllAndNeverTheInsertedText) {
    const int all = TString::kReplaceAll;
    const struct {
        const char* text;
        const char* find;
        const char* with;
        int flags;
        unsigned start;
        const char* expected;
    } cases[] = {
        {"a\\b\\c", "\\", "/", all, 0, "a/b/c"},
        {"aaa", "a", "b", 0, 0, "baa"},
        {"aaa", "a", "aa", all, 0, "aaaaaa"},        // inserted text is not searched again
        {"abab", "ab", "", all, 0, "" },
        {"abAB", "ab", "x", all | TString::kIgnoreCase, 0, "xx"},
        {"abab", "ab", "x", TString::kBackwards, 0, "abx"},
        {"aaaa", "aa", "b", all | TString::kBackwards, 0, "bb"},
        {"abab", "ab", "x", all, 1, "abx"},
        {"short", "longer text", "x", all, 0, "short"},
        {"abc", "", "x", all, 0, "abc"},             // an empty search text changes nothing
        {"abc", "", "x", 0, 0, "abc"},
    };
    for (const auto& c : cases) {
        TString s(c.text);
        s.Replace(c.find, c.with, c.flags, c.start);
        EXPECT_STREQ(s.CStr(), c.expected) << c.text << " " << c.find << "->" << c.with;
    }
    TString grows("x");
    // Replacing a single character with 100 grows the text far past its first capacity in one
    // call.
    grows.Replace("x", TString(std::string(100, 'y').c_str()), all);
    EXPECT_EQ(grows.Length(), 100u);
    TString selfReplace("abc");
    // The needle is the string itself, so it must stay readable while the string is rewritten; the
    // whole text becomes "z".
    selfReplace.Replace(selfReplace, "z", all);
    EXPECT_STREQ(selfReplace.CStr(), "z");
}

TEST(TString, SubstringEraseAndToLowerEdges) {
    EXPECT_STREQ(TString("abcdef").Substring(2).CStr(), "cdef");
    EXPECT_STREQ(TString("abcdef").Substring(2, 2).CStr(), "cd");
    EXPECT_STREQ(TString("abcdef").Substring(4, 50).CStr(), "ef");
    // A start at or past the end gives empty text, and a count past the end is clipped ("ef").
    EXPECT_STREQ(TString("abc").Substring(9).CStr(), "");
    EXPECT_STREQ(TString("abc").Substring(3).CStr(), "");

    const struct {
        unsigned pos;
        unsigned count;
        const char* expected;
    } erases[] = {{1, 2, "adef"}, {2, TString::kNone, "ab"}, {4, 99, "abcd"}, {6, 1, "abcdef"}, {0, 0, "abcdef"}};
    for (const auto& e : erases) {
        TString s("abcdef");
        s.Erase(e.pos, e.count);
        EXPECT_STREQ(s.CStr(), e.expected) << e.pos << "," << e.count;
    }
    TString mixed("MiXeD 1\xC9");
    mixed.ToLower();
    // ToLower changes only ASCII letters; the byte above 127 stays as it was.
    EXPECT_STREQ(mixed.CStr(), "mixed 1\xC9");
    TString empty;
    empty.ToLower();
    EXPECT_STREQ(empty.CStr(), "");
}

// The plain operations against std::string on random texts and edits.
TEST(TString, BehavesLikeStdStringUnderRandomEdits) {
    // A fixed seed makes every failure repeat on the next run.
    std::mt19937 random(20261212);
    auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    // Texts of zero to five characters drawn from six symbols, including case pairs and both
    // slashes, so matches, case differences and empty pieces come up often.
    auto randomText = [&] {
        std::string text(pick(6), ' ');
        for (char& c : text) c = "abAB\\/"[pick(6)];
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        std::string expected = randomText();
        TString actual(expected.c_str());
        TString snapshot = actual;
        const std::string snapshotText = expected;
        for (int step = 0; step < 20; ++step) {
            std::string piece = randomText();
            // Positions run up to the size plus one, so Erase and Substring also get positions at
            // and past the end.
            unsigned pos = pick(static_cast<unsigned>(expected.size()) + 2);
            switch (pick(6)) {
            case 0:
                actual.Append(piece.c_str(), static_cast<unsigned>(piece.size()));
                expected += piece;
                break;
            case 1:
                actual += TString(piece.c_str());
                expected += piece;
                break;
            case 2:
                // std::string::erase throws past the end, so the model is guarded, while TString
                // is expected to ignore such positions.
                if (pos < expected.size()) expected.erase(pos, 2);
                actual.Erase(pos, 2);
                break;
            case 3:
                actual = actual.Substring(pos / 2);
                expected = pos / 2 < expected.size() ? expected.substr(pos / 2) : "";
                break;
            case 4: {
                // An empty piece is skipped because the model loop would never advance on an empty
                // match, while TString leaves the text unchanged.
                if (piece.empty()) break;
                actual.Replace(piece.c_str(), "_", TString::kReplaceAll);
                std::string replaced;
                size_t from = 0;
                // The model replaces non-overlapping matches left to right and resumes after each
                // one, matching the rule that inserted text is not searched again.
                for (size_t at; (at = expected.find(piece, from)) != std::string::npos; from = at + piece.size())
                    replaced.append(expected, from, at - from).append("_");
                expected = replaced.append(expected, from);
                break;
            }
            default:
                actual = actual + TString(piece.c_str());
                expected = expected + piece;
                break;
            }
            ASSERT_EQ(std::string(actual.CStr()), expected) << "round " << round << " step " << step;
            ASSERT_EQ(actual.Length(), expected.size());
            std::string probe = randomText();
            size_t found = expected.find(probe);
            // The probe may be empty, in which case find gives 0 and rfind gives the size, the
            // same answers TString gives an empty needle.
            ASSERT_EQ(actual.Find(probe.c_str()), found == std::string::npos ? -1 : static_cast<int>(found));
            size_t last = expected.rfind(probe);
            ASSERT_EQ(actual.Find(probe.c_str(), TString::kBackwards),
                      last == std::string::npos ? -1 : static_cast<int>(last));
            ASSERT_EQ(sign(actual.Compare(probe.c_str())), sign(expected.compare(probe)));
        }
        // The snapshot shared the first block, and every edit went into actual, so the snapshot
        // still shows the round's first text.
        ASSERT_EQ(std::string(snapshot.CStr()), snapshotText) << "copy-on-write kept the snapshot";
    }
}

// The length is kept with the text, and must always be where the text's first NUL stands, as
// the strlen of the characters would find it.
TEST(TString, LengthIsWhereTheFirstNulStandsAfterEveryEdit) {
    using Edit = TString (*)();
    // "Over the end" case: Erase(2) leaves "cdef" in the buffer behind the NUL, so writing "Z"
    // over that NUL without terminating joins the old bytes and the length becomes 6. Writing past
    // the end leaves the first NUL at 2, so the text stays "ab".
    const struct {
        const char* what;
        Edit edit;
        const char* text;
    } cases[] = {
        {"chars and length holding a NUL", [] { return TString("ab\0cd", 5); }, "ab"},
        {"written bytes holding a NUL", [] { TString s("abcdef"); s.WriteAt(1, "X\0Y", 3, false); return s; }, "aX"},
        {"unterminated write inside the text",
         [] { TString s("abcdef"); s.WriteAt(1, "XY", 2, false); return s; }, "aXYdef"},
        {"unterminated write over the end runs into the bytes behind it",
         [] { TString s("abcdef"); s.Erase(2); s.WriteAt(2, "Z", 1, false); return s; }, "abZdef"},
        {"terminated write inside the text", [] { TString s("abcdef"); s.WriteAt(2, "Z", 1, true); return s; }, "abZ"},
        {"write past the end", [] { TString s("ab"); s.WriteAt(5, "Z", 1, true); return s; }, "ab"},
        {"appending a NUL character", [] { return TString("ab") + '\0'; }, "ab"},
        {"erasing from the middle", [] { TString s("abcdef"); s.Erase(1, 2); return s; }, "adef"},
        {"replacing with longer text", [] { TString s("a-b-c"); s.Replace("-", "--", TString::kReplaceAll); return s; }, "a--b--c"},
        {"reserving", [] { TString s("abc"); s.Reserve(100); return s; }, "abc"},
        {"lower case", [] { TString s("AbC"); s.ToLower(); return s; }, "abc"},
        {"formatting", [] { return TString::Format("x%dy", 5); }, "x5y"},
        {"a copy that grows", [] { TString a("abc"); TString b = a; b.Append("d", 1); return a + b; }, "abcabcd"},
    };
    for (const auto& c : cases) {
        const TString s = c.edit();
        EXPECT_STREQ(s.CStr(), c.text) << c.what;
        EXPECT_EQ(s.Length(), std::strlen(c.text)) << c.what;
        // The kept length must match both the expected text and strlen of the stored bytes.
        EXPECT_EQ(s.Length(), std::strlen(s.CStr())) << c.what;
    }
}

// Eight threads make 20000 pairs of copies each, so the count rises and falls concurrently; after
// the joins only the original remains, giving a count of one.
TEST(TString, CopiesFromManyThreadsKeepTheCountRight) {
    const TString shared("shared text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                TString copy = shared;
                TString another(copy);
                // A copy with a wrong length aborts the process at once.
                if (another.Length() != 11) std::abort();
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(shared.ShareCount(), 1);
}
