/*
 * Checks how a translation table is read, looked up and applied to labels, first with small tables
 * written here and then with the shipped one. RunLookups builds a scene that holds only a
 * Localization, asks L10n::T for texts and returns what went to stderr meanwhile, so a table is
 * judged by its texts and its warnings. Later tests set up labels or the whole game scene and use
 * the same captured log to find missing texts. A text without a translation comes back unchanged,
 * which is why failures show up in the log and not as blanks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/LocalizationTemplate.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "services/Analytics.h"
#include "world/L10n.h"
#include "world/Localization.h"

namespace cf {
namespace {

using testing::HasSubstr;

// The text to look up and the text expected back. Some tests compare the found texts themselves
// and leave the second field unread.
struct Lookup {
    const char* key;
    const char* text;
};

struct TableCase {
    const char* name;
    std::string table;
    const char* language;  // the test language; empty: the device's ("de")
    std::vector<Lookup> lookups;
    // Each must appear in the log; with none listed the log must stay empty.
    std::vector<const char*> warnings;
};

// A scene with only a Localization set up as the game's: offset 1, English then German, and a
// device that reports German.
std::string RunLookups(const TableCase& c, std::vector<std::string>& found) {
    Scene scene(1);
    scene.system<Device>().language = "de";
    // The builder fills in the table and languages, so they are set by the time Instantiate sets
    // the component up. Capturing starts before that, so warnings from reading the table are
    // caught along with those from lookups.
    Template translator{"Localization", 0, [&c](Scene& s, Transform*) -> GameObject& {
                            GameObject& root = s.CreateObject("Localization");
                            Localization& l = root.AddComponent<Localization>();
                            l.translation = c.table;
                            l.languages = {"en", "de", "zh"};
                            // An empty language turns the test setting off, and the device's "de"
                            // decides.
                            l.test = *c.language != 0;
                            l.testLanguage = c.language;
                            return root;
                        }};
    testing::internal::CaptureStderr();
    scene.Instantiate(translator);
    for (const Lookup& lookup : c.lookups)
        found.push_back(L10n::T(lookup.key));
    // GoogleTest allows one stderr capture at a time, so it is ended here before the next case
    // starts its own.
    return testing::internal::GetCapturedStderr();
}

TEST(LocalizationTest, TheTableIsReadAsWrittenAndDamagedTablesLoadWhatTheyCan) {
    const char* header = "context,en,de,zh\n";
    auto table = [header](const std::string& rows) { return header + rows; };
    // Lookups ignore case, so "PLAY" finds the row "Play"; two rows that differ only in case share
    // one key. For the unlisted "ja" the answer is "Play" as the table writes it, not "PLAY" as
    // asked. The row "2,Next" has its English cell, so reading goes on to "Retry" in English, but
    // in German it ends the table. In the encoding case the bad bytes are one, one and two, which
    // makes 4; that last literal is split because "c" would be read as part of the hex escape.
    const TableCase cases[] = {
        {"a German device", table("1,Play,Spielen,玩\n"), "", {{"PLAY", "Spielen"}}, {}},
        {"English", table("1,Play,Spielen,玩\n"), "en", {{"play", "Play"}}, {}},
        {"an unlisted language: the key column",
         table("1,Play,Spielen,玩\n"),
         "ja",
         {{"PLAY", "Play"}},
         {"no translation into 'ja'"}},
        {"regions and scripts", table("1,Play,Spielen,玩\n"), "zh-Hant", {{"Play", "玩"}}, {}},
        {"escaped commas",
         table("1,Hello&#44; world,Hallo&#44; Welt,x\n"),
         "",
         {{"Hello, world", "Hallo, Welt"}},
         {}},
        {"carriage-return line ends",
         table("1,Play,Spielen,x\r\n2,Next,Weiter,x\r\n"),
         "",
         {{"Play", "Spielen"}, {"next", "Weiter"}},
         {}},
        {"quotes at the ends go, inside they stay",
         table("1,\"Start\",\"\"Los\"\r,x\n2,Say \"hi\" now,Sag \"hallo\" jetzt,x\n"),
         "",
         {{"Start", "Los"}, {"Say \"hi\" now", "Sag \"hallo\" jetzt"}},
         {}},
        {"the later of two keys wins",
         table("1,Play,Spielen,x\n2,PLAY,Los,x\n"),
         "",
         {{"Play", "Los"}},
         {}},
        {"a blank line ends the table",
         table("1,Play,Spielen,x\n\n2,Next,Weiter,x\n"),
         "",
         {{"Play", "Spielen"}, {"Next", "Next"}},
         {"line 3 has no text in column 3; the table ends there", "No translation: Next"}},
        {"a short line ends it for its missing language only",
         table("1,Play,Spielen,x\n2,Next\n3,Retry,Nochmal,x\n"),
         "en",
         {{"Retry", "Retry"}},
         {"line 3 has 2 cells where the header has 4"}},
        {"the same short line in German",
         table("1,Play,Spielen,x\n2,Next\n3,Retry,Nochmal,x\n"),
         "",
         {{"Play", "Spielen"}, {"Retry", "Retry"}},
         {"line 3 has no text in column 3", "No translation: Retry"}},
        {"a stray comma splits a text",
         table("1,Hello, world,Hallo,x\n2,Play,Spielen,x\n"),
         "",
         {{"Hello", " world"}, {"Play", "Spielen"}},
         {"line 2 has 5 cells where the header has 4 (a comma in a text is written &#44;)"}},
        {"an empty text is no translation",
         table("1,Play,,x\n"),
         "",
         {{"Play", "Play"}},
         {"No translation: Play"}},
        {"a column of another language",
         "context,en,fr,zh\n1,Play,Jouer,x\n",
         "",
         {{"Play", "Jouer"}},
         {"column 3 is 'fr' where the game expects 'de'"}},
        {"an empty table", "", "", {{"Play", "Play"}}, {"has no entries", "No translation: Play"}},
        {"a table saved in another encoding: warned about once",
         table("1,Play,Spi\xFClen,x\n2,Next,We\xC3iter,x\n3,Back,Zur\xFC\xFC"
               "ck,x\n"),
         "",
         {{"Play", "Spi\xEF\xBF\xBDlen"}, {"next", "We\xEF\xBF\xBDiter"}},
         {"warning: the translation table is not valid UTF-8: 4 byte sequences are shown as "}},
        {"only a header",
         header,
         "",
         {{"Play", "Play"}},
         {"has no entries", "No translation: Play"}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        const std::string log = RunLookups(c, found);
        // RunLookups adds one result per lookup in the same order, so the indexes match.
        for (size_t i = 0; i < c.lookups.size(); ++i)
            EXPECT_EQ(found[i], c.lookups[i].text) << c.lookups[i].key;
        for (const char* warning : c.warnings)
            EXPECT_THAT(log, HasSubstr(warning));
        if (c.warnings.empty()) {
            EXPECT_EQ(log, "");
        }
    }
}

// A table of many damaged lines names the first ten and counts the rest in one closing line.
TEST(LocalizationTest, ManyDamagedLinesAreNamedTenTimesThenCounted) {
    std::string rows;
    // Each row has five cells under a header of four, so every one of the 1000 rows is damaged.
    for (int i = 0; i < 1000; ++i)
        rows += std::to_string(i) + ",Key" + std::to_string(i) + ",Text,x,extra\n";
    // Looks up the last row's key, which shows that reading goes on to the end after warnings stop
    // naming lines.
    const TableCase c{"", "context,en,de,zh\n" + rows, "", {{"key999", "Text"}}, {}};
    std::vector<std::string> found;
    const std::string log = RunLookups(c, found);
    EXPECT_EQ(found.front(), "Text") << "a damaged line still translates";
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 11) << log;
    EXPECT_THAT(log, HasSubstr("line 11 has 5 cells where the header has 4"));
    EXPECT_THAT(log, testing::Not(HasSubstr("line 12 has")));
    EXPECT_THAT(log, HasSubstr("warning: 990 more translation table lines have more or fewer "
                               "cells than the header\n"));
}

TEST(LocalizationTest, EachMissingTextIsReportedOnce) {
    // The same missing text is asked for twice; both answers must be the text itself, with one
    // warning between them.
    const TableCase c{"", "context,en,de\n1,Play,Spielen\n", "", {{"Gone", ""}, {"Gone", ""}}, {}};
    std::vector<std::string> found;
    const std::string log = RunLookups(c, found);
    EXPECT_EQ(found, (std::vector<std::string>{"Gone", "Gone"}));
    EXPECT_EQ(log, "warning: No translation: Gone\n");
}

TEST(LocalizationTest, SetUpTranslatesEveryLabelButTheGamesOwnFormats) {
    Scene scene(1);
    // Tag, active state and text are all in place before the translator is created, because its
    // set-up goes over the labels that exist by then.
    auto label = [&scene](const std::string& text, const std::string& tag, bool active) {
        GameObject& object = scene.CreateObject(text);
        object.tag = tag;
        object.SetActive(active);
        Text& t = object.AddComponent<Text>();
        t.SetText(text);
        return &t;
    };
    Text* plain = label("Play", "Untagged", true);
    Text* hidden = label("Next", "Untagged", false);
    Text* money = label("$100 for $5", Localization::moneyTag, true);
    Text* formatted = label("Play", Localization::ignoreTag, true);
    Text* empty = label("", "Untagged", true);
    Template translator{
        "Localization", 0, [](Scene& s, Transform*) -> GameObject& {
            GameObject& root = s.CreateObject("Localization");
            Localization& l = root.AddComponent<Localization>();
            // The row for "100" is a trap: if the money label were translated beyond its sign,
            // "hundert" would appear in it. "Play" has a row too, so the label with ignoreTag
            // keeps its text because of the tag and not for want of a translation.
            l.translation = "context,en,de\n1,Play,Spielen\n2,Next,Weiter\n3,$,€\n4,100,hundert\n";
            l.languages = {"en", "de"};
            l.test = true;
            l.testLanguage = "de";
            return root;
        }};
    testing::internal::CaptureStderr();
    scene.Instantiate(translator);
    // An empty log also shows that the empty label was not reported as a missing text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(plain->text(), "Spielen");
    EXPECT_EQ(hidden->text(), "Weiter") << "inactive labels too";
    EXPECT_EQ(money->text(), "€100 for €5") << "only the sign: the rest is not looked up";
    EXPECT_EQ(formatted->text(), "Play");
    EXPECT_EQ(empty->text(), "");
}

TEST(LocalizationTest, WithoutATableInTheSceneTextsStayAndNothingIsReported) {
    Scene scene(1);
    testing::internal::CaptureStderr();
    // With no Localization in the scene, T gives back its argument without the warning that a
    // missing row would bring.
    EXPECT_EQ(L10n::T("Play"), "Play");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LocalizationTest, AMissingTableFileIsReportedAndTheGameShowsItsBaseTexts) {
    testing::internal::CaptureStderr();
    // The failure gives an empty table, which loads with no entries, so each lookup then returns
    // its own key.
    EXPECT_EQ(LocalizationTemplate::ReadTable("/nonexistent/translation.csv"), "");
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("cannot read the translation table /nonexistent/translation.csv"));
}

// The shipped table: one cell per language on every line, and the whole scene translated into
// each language without a single missing text. A label added to the scene needs a row here, or
// the tag Localization::ignoreTag when the game writes its text itself.
TEST(ShippedTable, EveryLineHasEveryLanguage) {
    std::ifstream in(LocalizationTemplate::TablePath());
    ASSERT_TRUE(in) << LocalizationTemplate::TablePath();
    // One cell for each language and one for the context column in front.
    const size_t cells = LocalizationTemplate::Languages().size() + 1;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Counting raw commas is enough, because a comma inside a text is written &#44; and cells
        // are commas + 1.
        EXPECT_EQ(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1, cells)
            << "line " << number << ": " << line;
        // getline removes only the line feed, so a carriage return from other line ends would
        // still be in the line.
        EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << number;
    }
}

TEST(ShippedTable, TranslatesTheWholeSceneIntoEveryLanguage) {
    for (const std::string& language : LocalizationTemplate::Languages()) {
        SCOPED_TRACE(language);
        // Saved data and analytics are static and would carry over from the previous language's
        // scene.
        Data::Reset();
        Analytics::Reset();
        Scene scene(1);
        testing::internal::CaptureStderr();
        GameScene::Build(scene, language);
        // Damaged lines, a wrong column and missing texts all warn on stderr, so an empty log
        // rules them out together.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
            << "add the text to assets/translation.csv, or tag a label the game writes itself";
        // Proves that the chosen language took effect. English is left out because its column is
        // the key, so the text stays the same.
        if (language != "en") {
            EXPECT_NE(L10n::T("Settings"), "Settings");
        }
    }
}

// The loss screen's title and its count of kills sit one above the other: the same word in
// both read as "Defeated" and "Defeated 3", which says nothing about who was defeated.
TEST(ShippedTable, TheLossScreensTitleIsNotItsKillCount) {
    for (const std::string& language : LocalizationTemplate::Languages()) {
        SCOPED_TRACE(language);
        Data::Reset();
        Analytics::Reset();
        Scene scene(1);
        GameScene::Build(scene, language);
        // F translates the pattern and puts "3" in place of {0}, so the title is searched for in
        // the line as the player would read it.
        const std::string kills = L10n::F("Kills {0}", {"3"});
        EXPECT_EQ(kills.find(L10n::T("Defeated")), std::string::npos) << kills;
    }
}

}  // namespace
}  // namespace cf
