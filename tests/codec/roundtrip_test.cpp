/*
 * Takes whole savestates through the path an editing session takes: read a file, decode characters
 * or the inventory to field texts, store them back, save, and compare the file's bytes with an
 * expected copy. Storing a view unchanged may alter two things: the fourth spell bytes become 0
 * and an owned item becomes 1. The fixed cases show when each change happens, the random rounds
 * check that edits stay within the field ranges, and the last tests compare StoredText with what
 * the bytes give back. A file is read before it is saved, because WriteSavestate needs the
 * OpenedFile that ReadSavestate filled in.
 */
#include "codec/character.h"
#include "codec/inventory.h"
#include "codec/savestatefile.h"
#include "codec/tables.h"
#include "testsupport.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace codec::test {
namespace {

// The item byte of the key item TAIL.
std::size_t TailOffset() {
    return InventoryOffset("Tail");
}

// The generator has a fixed seed, so a failing run can be repeated with the same bytes.
class RoundTripTest : public ScratchDirTest {
protected:
    // A savestate with a tail beyond the map, and the game's 2 for an owned TAIL.
    void SetUp() override {
        ScratchDirTest::SetUp();
        original = RandomBytes(1500, rng);
        // Any value other than 0 and 1 would do: it shows whether the byte was passed through (2)
        // or stored anew by the inventory encoder (1).
        original[TailOffset()] = 2;
        path = PathOf("party.sav");
        WriteFile(path, original);
        // A fatal failure in SetUp keeps the test body from running on an empty document.
        ASSERT_TRUE(ReadSavestate(path, document, opened));
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
    // comparisons still run.
    void Save() {
        const IoResult result = WriteSavestate(path, document, opened);
        ASSERT_TRUE(result) << static_cast<int>(result.kind);
    }

    // What the view switching does: show a character, then store it back.
    void ShowAndLeave(int n, const std::function<void(CharacterFields&)>& edit = {}) {
        // Even without an edit this is not a no-op: storing the character clears its fourth spell
        // bytes in the document.
        CharacterFields fields = DecodeCharacter(document.character(n));
        if (edit) {
            edit(fields);
        }
        EncodeCharacter(fields, document.character(n));
    }

    // Applied to the expected copy, never to the document; the offsets count from the start of the
    // file.
    static void ZeroSpellFillers(Bytes& file, int n) {
        for (std::size_t offset : SpellFillerOffsets(n)) {
            file[offset] = 0;
        }
    }

    std::mt19937 rng{20240};
    Bytes original;
    std::string path;
    Savestate document;
    OpenedFile opened;
};

// Nothing is decoded here, so neither the spell bytes nor the 2 of the owned item may be
// normalised by the save alone.
TEST_F(RoundTripTest, SavingRightAfterOpeningChangesNoByte) {
    Save();
    EXPECT_EQ(ReadFile(path), original);
}

// Character 3 is shown twice to prove that a second pass changes nothing more. The characters not
// shown keep their spell bytes, as the expected copy clears only those of 1 and 3.
TEST_F(RoundTripTest, ShownCharactersComeBackExceptTheirSpellFourthBytes) {
    ShowAndLeave(1);
    ShowAndLeave(3);
    ShowAndLeave(3);
    Save();
    Bytes expected = original;
    ZeroSpellFillers(expected, 1);
    ZeroSpellFillers(expected, 3);
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(RoundTripTest, AnEditedStatisticLandsAtItsOffsetOnly) {
    ShowAndLeave(2, [](CharacterFields& f) { f[CharacterText::Strength] = "77"; });
    Save();
    Bytes expected = original;
    ZeroSpellFillers(expected, 2);
    // The offset is written out as a number rather than asked of the codec, so a shifted layout
    // cannot pass unnoticed.
    expected[336] = 77;
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(RoundTripTest, AnOwnedItemIsWrittenAsOneOnlyOnceTheInventoryWasStored) {
    Save();
    EXPECT_EQ(ReadFile(path)[TailOffset()], 2);

    // Storing the unchanged inventory is enough to turn the 2 into 1; the first save, made without
    // it, left the 2 in place.
    EncodeInventory(DecodeInventory(document.inventory), document.inventory);
    Save();
    const Bytes after = ReadFile(path);
    EXPECT_EQ(after[TailOffset()], 1);
    // Every item byte is now 0 or 1 with its owned state unchanged; the rest of the file stays.
    Bytes expected = original;
    // Spots of another kind stay as in the original, so the comparison also proves that the
    // inventory's other fields came back unchanged.
    for (const InventorySpot& item : InventorySpots()) {
        if (item.kind == "item") {
            expected[item.offset] = original[item.offset] == 0 ? 0 : 1;
        }
    }
    EXPECT_EQ(after, expected);
}

// Field texts of every kind a user could leave in a field.
class TextSource {
public:
    // Collects the names from the tables as views, so the tables' texts must outlive this object.
    // The generator is held by reference and shares its sequence with the test: an added or
    // removed draw changes all later rounds.
    explicit TextSource(std::mt19937& rng) : rng_(rng) {
        for (Table table : {ClassTable(), ConditionTable(), WeaponTable(), ArmourTable()}) {
            known_.insert(known_.end(), table.begin(), table.end());
        }
        for (int level = 1; level <= 8; ++level) {
            const Table table = SpellTable(level);
            known_.insert(known_.end(), table.begin(), table.end());
        }
    }

    // Pick(9) yields 0 to 8. Cases 5 and 6 share a branch, so a known name comes up twice as often
    // as any other kind, and default stands for 8 alone.
    std::string Next() {
        switch (Pick(9)) {
        case 0:
            // The count may be 0, which gives an empty text.
            return Digits(Pick(8));
        case 1:
            return std::string(Pick(2) ? "-" : "+") + Digits(1 + Pick(6)) + "." + Digits(Pick(4));
        case 2:
            return Digits(40);
        case 3:
            // Almost always beyond the range of a double, so the store must cope with infinity as
            // well.
            return Digits(400) + (Pick(2) ? "e9" : "");
        case 4: {
            // Multi-byte UTF-8, bytes that are not valid UTF-8, blanks, a trailing blank and an
            // exponent, among others.
            static const char* const kOdd[] = {"\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC",
                                               "\xFF\xFE", "\xF0\x9F\x98\x80",
                                               "#",        "?7",
                                               "?300",     "",
                                               " \t ",     "Sword",
                                               "ice ",     "FOG",
                                               "-0",       "1e5"};
            return kOdd[Pick(std::size(kOdd))];
        }
        case 5:
        case 6:
            return std::string(known_[Pick(known_.size())]);
        case 7: {
            std::string text;
            for (std::size_t i = Pick(9); i > 0; --i) {
                // Covers printable ASCII, from the blank (32) to the tilde (126).
                text.push_back(static_cast<char>(' ' + Pick(95)));
            }
            return text;
        }
        default: {
            std::string text;
            for (std::size_t i = Pick(9); i > 0; --i) {
                // Any byte value, including zero bytes and broken UTF-8.
                text.push_back(static_cast<char>(Pick(256)));
            }
            return text;
        }
        }
    }

    bool Coin() { return Pick(2) == 1; }
    // Returns 0 to n - 1. n must be at least 1, because 0 - 1 would wrap round to the largest
    // size.
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

private:
    std::string Digits(std::size_t count) {
        std::string digits;
        for (; count > 0; --count) {
            digits.push_back(static_cast<char>('0' + Pick(10)));
        }
        return digits;
    }

    std::mt19937& rng_;
    std::vector<std::string_view> known_;
};

// What decoding and storing every view unchanged makes of a file: the fourth spell bytes 0 and
// owned items 1, at the file offsets the savestate puts them.
Bytes Normalised(Bytes file) {
    // Characters are numbered from 1, hence the inclusive bound.
    for (int n = 1; n <= kCharacterCount; ++n) {
        for (std::size_t offset : SpellFillerOffsets(n)) {
            file[offset] = 0;
        }
    }
    for (const InventorySpot& item : InventorySpots()) {
        if (item.kind == "item") {
            file[item.offset] = file[item.offset] == 0 ? 0 : 1;
        }
    }
    return file;
}

class RandomSavestateTest : public ScratchDirTest {};

TEST_F(RandomSavestateTest, EditsReachOnlyTheFieldRangesAndUnchangedFieldsComeBackAsTheyWere) {
    std::mt19937 rng(7);
    TextSource texts(rng);
    const std::string path = PathOf("random.sav");
#ifdef _WIN32
    // Each round is several opens and a flush, slow under Wine; the codec is the same on every
    // platform, so the Windows run takes fewer.
    constexpr int kRounds = 40;
#else
    constexpr int kRounds = 300;
#endif
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Sizes run from 1008 to 4007 bytes, so the files come with and without a tail.
        const Bytes original = RandomBytes(1008 + texts.Pick(3000), rng);
        WriteFile(path, original);
        Savestate document;
        OpenedFile opened;
        ASSERT_TRUE(ReadSavestate(path, document, opened));

        // Decoding and storing untouched fields is the identity, apart from the spell fourth
        // bytes and owned items normalised to 1.
        Savestate unchanged = document;
        // Works on a copy, so that the document edited below still holds the bytes as read, not
        // the normalised ones.
        for (int n = 1; n <= kCharacterCount; ++n) {
            CharacterFields fields = DecodeCharacter(unchanged.character(n));
            EncodeCharacter(fields, unchanged.character(n));
        }
        EncodeInventory(DecodeInventory(unchanged.inventory), unchanged.inventory);
        ASSERT_EQ(unchanged, DocumentFrom(Normalised(original)));

        for (int n = 1; n <= kCharacterCount; ++n) {
            // About half the characters are never decoded and must reach the file with their
            // original spell bytes.
            if (texts.Coin()) {
                continue;
            }
            CharacterFields fields = DecodeCharacter(document.character(n));
            for (auto& text : fields.text) {
                if (texts.Coin()) {
                    text = texts.Next();
                }
            }
            if (texts.Coin()) {
                fields.name.clear();
                for (const char c : texts.Next()) {
                    // Goes through unsigned char so that byte 0xE9 is added as 233 and not as a
                    // sign-extended value where char is signed.
                    fields.name.push_back(static_cast<unsigned char>(c));
                }
            }
            for (auto&& mark : fields.equipped) {
                mark = texts.Coin();
            }
            EncodeCharacter(fields, document.character(n));
        }
        if (texts.Coin()) {
            InventoryFields fields = DecodeInventory(document.inventory);
            for (auto& text : fields.text) {
                text = texts.Next();
            }
            for (auto&& mark : fields.missing) {
                mark = texts.Coin();
            }
            EncodeInventory(fields, document.inventory);
        }

        const IoResult result = WriteSavestate(path, document, opened);
        ASSERT_TRUE(result) << static_cast<int>(result.kind);
        const Bytes after = ReadFile(path);
        ASSERT_EQ(after.size(), original.size());
        // Two checks cover the whole file between them: bytes outside the mask must equal the
        // original, and the field ranges, read back as a document, must equal the one that was
        // saved.
        const std::vector<bool> mask = FieldMask(after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!mask[i]) {
                ASSERT_EQ(after[i], original[i]) << "offset " << i;
            }
        }
        ASSERT_EQ(DocumentFrom(after), document);
    }
}

// The text a number field shows once stored is what the decoder reads back from the bytes the
// encoder wrote, for texts that hold more than their number, in every number field.
TEST(StoredText, IsWhatTheBytesHoldWhenReadBack) {
    const std::vector<std::string> texts = {
        "250,000",
        "1e6",
        "12.345",
        "12.5",
        "0.5",
        "-5",
        "  7 ",
        "007",
        "",
        "abc",
        "99999999999",
        "\u0662\u0665\u0660", // Arabic-Indic digits: no number to TextToNumber
        "\uff12\uff15\uff10", // full-width digits
        "50 levels",
        "+3",
    };
    // With zero bytes the number fields decode to texts that start with a digit, which is how the
    // loop below recognises them.
    const std::uint8_t file[1008] = {};
    for (const std::string& text : texts) {
        Savestate document = DocumentFrom(Bytes(std::begin(file), std::end(file)));
        CharacterFields fields = DecodeCharacter(document.character(2));
        InventoryFields inventory = DecodeInventory(document.inventory);
        for (std::size_t i = 0; i < kCharacterTextCount; ++i) {
            const auto field = static_cast<CharacterText>(i);
            // An empty field is tested as 'x', which is no digit, so the first character of an
            // empty string is never taken for a number.
            if (field != CharacterText::Name &&
                std::isdigit(
                    static_cast<unsigned char>(fields[field].empty() ? 'x' : fields[field][0]))) {
                fields[field] = text;
            }
        }
        for (std::string& field : inventory.text) {
            field = text;
        }
        // Keeps the texts as entered, so the comparison below can tell which fields received the
        // sample.
        const CharacterFields entered = fields;
        EncodeCharacter(fields, document.character(2));
        EncodeInventory(inventory, document.inventory);
        const CharacterFields read = DecodeCharacter(document.character(2));
        const InventoryFields readInventory = DecodeInventory(document.inventory);
        for (std::size_t i = 0; i < kCharacterTextCount; ++i) {
            const auto field = static_cast<CharacterText>(i);
            if (field != CharacterText::Name && entered[field] == text) {
                // The right-hand side went through encoder and decoder, so StoredText has to agree
                // on rounding, limits and where the number ends.
                EXPECT_EQ(StoredText(field, text), read[field])
                    << "text " << text << ", field " << i;
            }
        }
        for (std::size_t i = 0; i < kInventoryTextCount; ++i) {
            EXPECT_EQ(StoredText(static_cast<InventoryText>(i), text), readInventory.text[i])
                << "text " << text << ", inventory field " << i;
        }
    }
}

// The two columns show different limits: "-5" becomes 0 as money but 1 as a level, and "99999999"
// stops at 16777215 or 256. "12.5" rounds up to 13 in both, and "250,000" ends at the comma.
TEST(StoredText, KeepsOnlyTheNumberThatIsStored) {
    struct Case {
        std::string text;
        std::string money;
        std::string level;
    };
    const std::vector<Case> cases = {
        {"250,000", "250", "250"}, {"1e6", "1", "1"},      {"12.345", "12", "12"},
        {"12.5", "13", "13"},      {"-5", "0", "1"},       {"\uff17", "0", "1"},
        {"\u0667", "0", "1"},      {"7 apples", "7", "7"}, {"99999999", "16777215", "256"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredText(InventoryText::Money, c.text), c.money) << c.text;
        EXPECT_EQ(StoredText(CharacterText::Level, c.text), c.level) << c.text;
    }
    // A text that is no number field's passes as it is.
    EXPECT_EQ(StoredText(CharacterText::Class, "THIEF"), "THIEF");
}

} // namespace
} // namespace codec::test
