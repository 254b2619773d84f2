// The hiscore service over the local server library, against a stand-in library of the tests.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

#include "HiscoreTestSupport.h"

namespace {

// The stand-in's own controls, reached through the same loaded copy the service uses.
class StubControls {
public:
    // The stub is opened by full path. If dlopen fails, library_ stays null, Loaded reports false
    // and both function pointers stay null.
    explicit StubControls(const std::string& folder)
        : library_(dlopen((folder + "/ngservlet_stub.so").c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!library_) return;
        setAnswer_ = reinterpret_cast<void (*)(int, const char*)>(dlsym(library_, "HiscoreStub_SetAnswer"));
        calls_ = reinterpret_cast<const char* (*)()>(dlsym(library_, "HiscoreStub_Calls"));
        // The reset entry point is called on every construction, before the test makes a service,
        // so the recorded calls begin with what this test causes.
        reinterpret_cast<void (*)()>(dlsym(library_, "HiscoreStub_Reset"))();
    }
    // dlclose only drops this object's reference; a copy that the service still holds stays
    // loaded.
    ~StubControls() {
        if (library_) dlclose(library_);
    }
    bool Loaded() const { return library_ != nullptr; }
    // Callers must check Loaded first, because both calls go through pointers that are null when
    // the library did not load.
    void Answer(int status, const char* reply) { setAnswer_(status, reply); }
    // The stub's C string is copied, so the result stays valid when the stub later changes its
    // record.
    std::string Calls() const { return calls_(); }

private:
    void* library_;
    void (*setAnswer_)(int, const char*) = nullptr;
    const char* (*calls_)() = nullptr;
};

class HiscoreLibraryTest : public HiscoreServiceTest {
protected:
    // The first argument is true and the folder is where the service looks for the library.
    // Parameters 1 and 2 are set to "Ann" and "story"; "story" is the table that the saved-file
    // checks look up.
    std::unique_ptr<TNgHiscores> MakeLibraryService(const char* folder) {
        auto service = std::make_unique<TNgHiscores>(true, folder);
        service->SetParameter(1, "Ann");
        service->SetParameter(2, "story");
        return service;
    }
};

TEST_F(HiscoreLibraryTest, RequestsGoThroughTheLibraryInsteadOfHttp) {
    StubControls stub(HISCORE_STUB_FOLDER);
    ASSERT_TRUE(stub.Loaded());
    {
        auto service = MakeLibraryService(HISCORE_STUB_FOLDER);
        // With answer status 0 the request stays pending and the check returns 1; answering with
        // status 1 then completes it with the given XML.
        stub.Answer(0, "");
        service->RequestCategoryInformation();
        EXPECT_EQ(service->CheckRequestStatus(nullptr, 0, nullptr), 1);
        stub.Answer(1, "<hiscore><tables><table table=\"weekly\" name=\"This week\"/></tables></hiscore>");
        ASSERT_EQ(service->CheckRequestStatus(nullptr, 0, nullptr), 0);
        EXPECT_EQ(service->GetNumCategories(), 1);

        // Index 0 is the one received category, "weekly". Index 3 is out of range, so that request
        // goes out with (null) in place of a table.
        service->RequestScores(0);
        service->RequestScores(3);
        service->AddLocalScore(900, false, "level=2", nullptr);
        stub.Answer(1, "<hiscore><score/></hiscore>");
        // The submission carries the local 900 entry with its data "level=2" and its guid. The
        // guid is read back from the saved file after the block to build the expected line.
        service->SubmitScore("annie", "pw", false);
        bool accepted = false;
        EXPECT_EQ(service->CheckRequestStatus(nullptr, 0, &accepted), 0);
        EXPECT_TRUE(accepted);
        service->SubmitMedals("<medal/>", "annie", "pw", false);

        // Status 7 makes the pending medals request fail: the check returns 2 and writes the
        // connection-failed message.
        stub.Answer(7, "");
        char message[64];
        EXPECT_EQ(service->CheckRequestStatus(message, sizeof message, nullptr), 2);
        EXPECT_STREQ(message, kConnectionFailed);
    }
    const std::string guid = Saved().tables.at("story").entries.at(0).guid.CStr();
    EXPECT_EQ(stub.Calls(),
              "CreateLocalServer\n"
              "LoadServerDefFile|server\n"
              "RequestCategoryInformation|Boutique Rush\n"
              "RequestScores|Boutique Rush|story|weekly|(null)\n"
              "RequestScores|Boutique Rush|story|(null)|(null)\n"
              "SubmitScore|Boutique Rush|story|annie|pw|" + guid + "|1.0.0.0|level=2|900|" + kHiscoreKeyText + "\n"
              "SubmitMedals|Boutique Rush|story|annie|pw|<medal/>|" + kHiscoreKeyText + "\n"
              "FreeLocalServer\n");
    // Nothing reached the HTTP test server, because every request went through the library.
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(HiscoreLibraryTest, AGameHandleAndItsModesAreGivenToTheLibrary) {
    TSettingsMap::Set("nggamehandle", "boutique-rush");
    TSettingsMap::Set("nggamemodename1", "Story");
    TSettingsMap::Set("nggamemodename2", "Easy");
    // Mode names 1, 2 and 4 are set but 3 is not, so the library is told of two modes only:
    // "|2|Story|Easy".
    TSettingsMap::Set("nggamemodename4", "not reached");
    StubControls stub(HISCORE_STUB_FOLDER);
    ASSERT_TRUE(stub.Loaded());
    // The service is a temporary that is destroyed at the end of this statement, so the record
    // already ends with FreeLocalServer.
    MakeLibraryService(HISCORE_STUB_FOLDER);
    EXPECT_EQ(stub.Calls(),
              std::string("CreateLocalServer\n"
                          "SetServerInfo|server|boutique-rush|") + kHiscoreKeyText + "|2|Story|Easy\n"
              "FreeLocalServer\n");
}

TEST_F(HiscoreLibraryTest, AMissingEntryPointFailsOnlyItsOwnRequest) {
    TSettingsMap::Set("nggamehandle", "boutique-rush");
    // With the library from the partial folder, the category request succeeds. The score request
    // fails with the connection message and adds no line to the record.
    StubControls stub(PARTIAL_HISCORE_STUB_FOLDER);
    ASSERT_TRUE(stub.Loaded());
    auto service = MakeLibraryService(PARTIAL_HISCORE_STUB_FOLDER);
    stub.Answer(1, "<hiscore><tables/></hiscore>");
    service->RequestCategoryInformation();
    EXPECT_EQ(service->CheckRequestStatus(nullptr, 0, nullptr), 0);
    service->RequestScores(0);
    char message[128];
    EXPECT_EQ(service->CheckRequestStatus(message, sizeof message, nullptr), 2);
    EXPECT_STREQ(message, kConnectionFailed);
    // The service is still alive here, so FreeLocalServer is not in the record yet. The category
    // request names the game by its handle, "boutique-rush".
    EXPECT_EQ(stub.Calls(), "CreateLocalServer\nRequestCategoryInformation|boutique-rush\n");
}

TEST_F(HiscoreLibraryTest, ALibraryThatDoesNotLoadLeavesHttp) {
    Reply("tables", "<hiscore><tables/></hiscore>");
    // A file that is not a shared object makes the load fail. The service logs this once and sends
    // the category request to the HTTP test server instead.
    files_.Write("broken/ngservlet_stub.so", "not a library");
    auto service = MakeLibraryService(files_.Path("broken").c_str());
    EXPECT_NE(Log().find("HiScores: the server library could not be loaded"), std::string::npos);
    service->RequestCategoryInformation();
    EXPECT_EQ(Poll(*service), 0);
    EXPECT_EQ(server_->Requests().size(), 1u);

    // Only a full path is tried: a relative folder would depend on the working directory.
    files_.Write("run/ngservlet_stub.so", "not a library either");
    const std::string before = Log();
    // Each assignment destroys the previous service. Neither "." nor "" adds anything to the log.
    service = MakeLibraryService(".");
    service = MakeLibraryService("");
    EXPECT_EQ(Log(), before) << "nothing is tried, so nothing is logged";
}

}  // namespace
