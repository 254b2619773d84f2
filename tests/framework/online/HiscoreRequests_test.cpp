// What the hiscore service sends: the query of each request and the submitted documents.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "HiscoreTestSupport.h"

namespace {

// The reply lists alltime before weekly, so category 0 names alltime and category 1 names weekly,
// as the cases below expect.
const char kTables[] =
    "<hiscore><tables><table table=\"alltime\" name=\"All time\"/><table table=\"weekly\" name=\"This week\"/>"
    "</tables></hiscore>";

class HiscoreRequestsTest : public HiscoreServiceTest {
protected:
    std::string LastTarget() const {
        const auto requests = server_->Requests();
        return requests.empty() ? "<none>" : requests.back().target;
    }
    // The GUID a document carries.
    static std::string GuidIn(const std::string& document) {
        std::smatch match;
        // Captures the 32 lowercase hex digits of the first guid attribute, or returns "" when
        // there is none; the size assertion in the tests then prints the whole document.
        return std::regex_search(document, match, std::regex("guid=\"([0-9a-f]{32})\"")) ? match[1].str() : "";
    }
};

TEST_F(HiscoreRequestsTest, TableRequestsCarryTheirFieldsInOrder) {
    Reply("tables", kTables);
    auto service = MakeService();
    service->RequestCategoryInformation();
    ASSERT_EQ(Poll(*service), 0);
    // The game name is URL-encoded in the query, with %20 standing for its space.
    EXPECT_EQ(LastTarget(), "/hiscore?lang=en&ver=1.0&action=tables&game=Boutique%20Rush");
    ASSERT_EQ(service->GetNumCategories(), 2);

    // A category within the two tables adds table=<id>. Category 2, one past the last table, and
    // -1 leave the table field out but still ask for 500 scores.
    const struct {
        int category;
        const char* target;
    } cases[] = {
        {1, "/hiscore?lang=en&ver=1.0&action=get&game=Boutique%20Rush&type=story&table=weekly&numScores=500"},
        {0, "/hiscore?lang=en&ver=1.0&action=get&game=Boutique%20Rush&type=story&table=alltime&numScores=500"},
        {2, "/hiscore?lang=en&ver=1.0&action=get&game=Boutique%20Rush&type=story&numScores=500"},
        {-1, "/hiscore?lang=en&ver=1.0&action=get&game=Boutique%20Rush&type=story&numScores=500"},
    };
    for (const auto& c : cases) {
        service->RequestScores(c.category);
        // The poll's result is not checked, because only the target that was sent matters here.
        Poll(*service);
        EXPECT_EQ(LastTarget(), c.target) << "category " << c.category;
    }

    // The account name of a submission goes with later table requests, until the player changes.
    service->AddLocalScore(100, false, nullptr, nullptr);
    // The submission's account name "annie" then goes with table requests as a trailing username
    // field.
    service->SubmitScore("annie", "secret", false);
    Poll(*service);
    service->RequestScores(0);
    Poll(*service);
    EXPECT_EQ(LastTarget(),
              "/hiscore?lang=en&ver=1.0&action=get&game=Boutique%20Rush&type=story&table=alltime&numScores=500"
              "&username=annie");
    // Setting parameter 1, the player, drops the username. Setting parameter 0 switches lang from
    // en to de.
    service->SetParameter(1, "Ann");
    service->SetParameter(0, "de");
    service->RequestScores(0);
    Poll(*service);
    EXPECT_EQ(LastTarget(),
              "/hiscore?lang=de&ver=1.0&action=get&game=Boutique%20Rush&type=story&table=alltime&numScores=500");
}

TEST_F(HiscoreRequestsTest, AScoreIsSubmittedAsAnEncipheredDocument) {
    // The nggamehandle setting replaces the game name in the query, where game now comes before
    // action, and in the document's game attribute.
    TSettingsMap::Set("nggamehandle", "boutique-rush");
    auto service = MakeService();
    // The quote, ampersand, less-than sign and apostrophe come out as &quot; &amp; &lt; &apos;,
    // and byte 0xE9 comes out as &#233;.
    service->SetParameter(1, "A\"&<'\xE9");
    // The data text becomes the data attribute. The extra XML is placed as is, as the score
    // element's content.
    service->AddLocalScore(900, false, "level=3", "<bonus points=\"5\"/>");
    service->SubmitScore("A\"&<'\xE9", "pass&word", false);
    ASSERT_EQ(Poll(*service), 0);

    const std::string target = LastTarget();
    EXPECT_EQ(target.rfind("/hiscore?lang=en&ver=1.0&game=boutique-rush&action=submit&score=", 0), 0u) << target;
    // The score field is URL-decoded and then deciphered with the shared key. The guid differs
    // from run to run, so it is read from the document and spliced into the expected text.
    const std::string document = Deciphered(FieldValue(target, "score"));
    const std::string guid = GuidIn(document);
    ASSERT_EQ(guid.size(), 32u) << document;
    EXPECT_EQ(document,
              "<?xml version=\"1.0\"?>\n"
              "<score\n"
              "    guid=\"" + guid + "\"\n"
              "    name=\"A&quot;&amp;&lt;&apos;&#233;\"\n"
              "    password=\"pass&amp;word\"\n"
              "    type=\"story\"\n"
              "    game=\"boutique-rush\"\n"
              "    score=\"900\"\n"
              "    data=\"level=3\"\n"
              "    ver=\"1.0.0.0\">\n"
              "<bonus points=\"5\"/></score>");
}

TEST_F(HiscoreRequestsTest, WithoutAPasswordNoAccountIsSent) {
    auto service = MakeService();
    service->AddLocalScore(300, false, nullptr, nullptr);
    // With an empty password there is no password attribute, and with null data there is no data
    // attribute. With no extra XML the document ends with a newline before and after </score>.
    service->SubmitScore("Ann", "", false);
    ASSERT_EQ(Poll(*service), 0);
    const std::string document = Deciphered(FieldValue(LastTarget(), "score"));
    EXPECT_EQ(document,
              "<?xml version=\"1.0\"?>\n"
              "<score\n"
              "    guid=\"" + GuidIn(document) + "\"\n"
              "    name=\"Ann\"\n"
              "    type=\"story\"\n"
              "    game=\"Boutique Rush\"\n"
              "    score=\"300\"\n"
              "    ver=\"1.0.0.0\">\n"
              "</score>\n");
}

TEST_F(HiscoreRequestsTest, MedalsAreSubmittedAsAnEncipheredDocument) {
    auto service = MakeService();
    service->SubmitMedals("<medal id=\"1\"/><medal id=\"4\"/>", "annie", "pw", false);
    ASSERT_EQ(Poll(*service), 0);
    const std::string target = LastTarget();
    // SetUp clears the settings, so no handle is set and the game is sent as Boutique%20Rush,
    // placed before action.
    EXPECT_EQ(target.rfind("/hiscore?lang=en&ver=1.0&game=Boutique%20Rush&action=medals&medals=", 0), 0u) << target;
    EXPECT_EQ(Deciphered(FieldValue(target, "medals")),
              "<?xml version=\"1.0\"?>\n"
              "<medals\n"
              "    name=\"annie\"\n"
              "    password=\"pw\"\n"
              "    game=\"Boutique Rush\">\n"
              "<medal id=\"1\"/><medal id=\"4\"/></medals>");

    const std::size_t sent = server_->Requests().size();
    // Null medals, a null name or a null password sends nothing. The request count is compared
    // straight after these calls.
    service->SubmitMedals(nullptr, "annie", "pw", false);
    service->SubmitMedals("<medal/>", nullptr, "pw", false);
    service->SubmitMedals("<medal/>", "annie", nullptr, false);
    EXPECT_EQ(server_->Requests().size(), sent);
}

}  // namespace
