// The CardDAV source against Radicale and against servers that misbehave: the same phonebook as from the
// same cards in a folder, and every failure ends on the Outlook path with the old phonebook kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "contacts/carddav/card_download.h"
#include "contacts/carddav/carddav_source.h"
#include "contacts/carddav/dav_servers.h"
#include "contacts/contact_sources.h"
#include "export/export_run.h"
#include "export/line_builders.h"
#include "fakes/fake_surroundings.h"
#include "fixtures/program_folder.h"

namespace fernkartei::contacts {
namespace {

namespace fs = std::filesystem;
using exporting::ExportFormat;
using exporting::RunOutcome;
using ::testing::HasSubstr;
using testing::kDavPassword;
using ::testing::Not;

constexpr const char* kOutlookFailure = "Es ist ein Fehler beim öffnene von Outlook aufgetreten";

// A server that answers every PROPFIND and REPORT with 207 and the same file, or, without a file,
// takes the request and never answers.
class CannedServer {
 public:
  explicit CannedServer(const std::string& answer_file = "") : port_(testing::FreePort()) {
    std::vector<std::string> arguments = {FERNKARTEI_PYTHON, FERNKARTEI_CANNED_SERVER, std::to_string(port_)};
    if (!answer_file.empty()) arguments.push_back(answer_file);
    process_ = std::make_unique<testing::ChildProcess>(arguments, folder_ / "log");
    testing::WaitUntilListening(port_);
  }
  std::string Url(const std::string& path) const {
    return "http://anna@127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  testing::TempFolder folder_;
  int port_;
  std::unique_ptr<testing::ChildProcess> process_;
};

struct Outcome {
  RunOutcome outcome;
  std::string file;
  std::vector<std::string> messages;
  std::vector<std::string> notes;
};

std::string Contents(const fs::path& file) {
  return testing::ReadFile(file);
}

// Puts every card of the real files and of the invented ones into anna's address book, one resource
// each, and keeps each as the server then holds it in `folder`, under the same name. Cards the server
// refuses (2.1 with quoted-printable soft breaks, text that is not UTF-8) are left out of both.
int LoadCards(const testing::Radicale& server, const testing::TempFolder& folder) {
  std::vector<fs::path> files{fs::path(FERNKARTEI_TEST_DATA) / "carddav/invented.vcf"};
  for (const auto& entry : fs::directory_iterator(fs::path(FERNKARTEI_TEST_DATA) / "vcard")) {
    if (entry.path().extension() == ".vcf") files.push_back(entry.path());
  }
  int loaded = 0;
  for (const auto& file : files) {
    const std::string bytes = Contents(file);
    std::size_t begin = bytes.find("BEGIN:VCARD");
    for (int n = 0; begin != std::string::npos; ++n, begin = bytes.find("BEGIN:VCARD", begin + 1)) {
      const std::string name = file.stem().string() + "-" + std::to_string(10 + n) + ".vcf";
      std::string card = bytes.substr(begin, bytes.find("END:VCARD", begin) - begin);
      if (card.find("\nUID:") == std::string::npos) card += "UID:" + name + "\r\n";
      const std::string upload = folder.Write("upload", card + "END:VCARD\r\n");
      const std::string path = "/anna/kontakte/" + name;
      if (server.Curl("anna", "PUT", path, upload) == 201)
        loaded += server.Curl("anna", "GET", path, "", folder / name) == 200;
    }
  }
  fs::remove(folder.path() / "upload");
  return loaded;
}

class CardDav : public testing::ShippedAreaCodesTest {
 protected:
  void SetUp() override {
    ShippedAreaCodesTest::SetUp();
    setenv("FERNKARTEI_CARDDAV_PASSWORD", kDavPassword, 1);
  }

  // One run over an earlier phonebook "alt"; the notes are what the source told.
  Outcome Run(const std::string& contacts, ExportFormat format,
              const exporting::ContactSourceFactory& sources, const std::vector<std::string>& notes) {
    fakes::FakeSurroundings surroundings;
    exporting::RunOptions options;
    options.contacts_folder = contacts;
    options.output_path = folder.Write("out.csv", "alt");
    std::string number_template = "I (V) N";
    const RunOutcome outcome =
        exporting::RunExport(format, surroundings, sources, "11,12,15", number_template, options);
    return {outcome, folder.Read("out.csv"), surroundings.Texts(), notes};
  }

  // With the programs' own choice of source.
  Outcome Export(const std::string& contacts, ExportFormat format, const std::string& certificate = "") {
    std::vector<std::string> notes;
    const auto sources = MakeContactSourceFactory(
        folder.path().string(), [&](const std::string& note) { notes.push_back(note); }, certificate);
    return Run(contacts, format, sources, notes);
  }

  Outcome FromServer(const std::string& url, const CardDavOptions& options) {
    std::vector<std::string> notes;
    const auto sources = [&](const std::string&, const exporting::FolderPicker&) {
      return MakeCardDavSource(options, [&](const std::string& note) { notes.push_back(note); });
    };
    return Run(url, ExportFormat::Simple, sources, notes);
  }
};

TEST_F(CardDav, GivesThePhonebookOfTheSameCardsInAFolder) {
  for (const bool tls : {false, true}) {
    const testing::Radicale server(tls);
    const testing::TempFolder cards;
    EXPECT_GE(LoadCards(server, cards), 12);
    // The address book itself, its principal, and the server, found through its well-known address.
    for (const std::string path : {"/anna/kontakte/", "/anna/", "/"}) {
      for (const auto format :
           {ExportFormat::Nfon, ExportFormat::Siemens, ExportFormat::Outlook, ExportFormat::Simple}) {
        const Outcome expected = Export(cards.path().string(), format);
        const Outcome got = Export(server.Url("anna", path), format, server.ca_file());
        EXPECT_EQ(got.outcome, RunOutcome::Written) << path << (got.notes.empty() ? "" : got.notes.back());
        EXPECT_EQ(got.file, expected.file) << path;
        EXPECT_EQ(got.messages, expected.messages) << path;
        // The same notes, naming the card's href where the folder names its file; in the order the
        // server sent the cards.
        std::vector<std::string> notes = expected.notes;
        for (auto& note : notes) note.replace(0, cards.path().string().size(), "/anna/kontakte");
        EXPECT_THAT(got.notes, ::testing::UnorderedElementsAreArray(notes)) << path;
      }
    }
  }
}

TEST_F(CardDav, EveryFailureKeepsTheOldPhonebookAndSaysWhy) {
  const testing::Radicale plain(false);
  const testing::Radicale tls(true);
  plain.MakeAddressBook("bert", "/bert/privat/", "Privat");
  plain.MakeAddressBook("bert", "/bert/arbeit/", "Arbeit");
  const std::string secret = folder.Write("secret", "streng-geheim-4711");
  const std::string xxe = std::regex_replace(Contents(fs::path(FERNKARTEI_TEST_DATA) / "carddav/xxe.xml"),
                                             std::regex("SECRET_FILE"), secret);
  const CannedServer silent;
  const CannedServer malformed(std::string(FERNKARTEI_TEST_DATA) + "/carddav/malformed.xml");
  const CannedServer hostile(folder.Write("xxe.xml", xxe));
  CardDavOptions short_wait;
  short_wait.request_timeout = std::chrono::milliseconds(500);
  CardDavOptions small_answers;
  small_answers.max_response_bytes = 300;

  struct Case {
    const char* what;
    std::string url;
    const char* password;
    CardDavOptions options;
    std::vector<std::string> cause;
  };
  const Case cases[] = {
      {"wrong password", plain.Url("anna", "/anna/kontakte/"), "falsch", {}, {"HTTP 401"}},
      {"unknown address book",
       plain.Url("anna", "/anna/fehlt/"),
       kDavPassword,
       {},
       {"HTTP 404", "/anna/fehlt/"}},
      {"several address books",
       plain.Url("bert", "/"),
       kDavPassword,
       {},
       {"mehrere Adressbücher", "Arbeit <", "Privat <"}},
      {"server down",
       "http://anna@127.0.0.1:" + std::to_string(testing::FreePort()) + "/",
       kDavPassword,
       {},
       {"keine Verbindung"}},
      {"certificate not trusted", tls.Url("anna", "/anna/kontakte/"), kDavPassword, {}, {"nicht vertraut"}},
      {"never answers", silent.Url("/ab/"), kDavPassword, short_wait, {"Zeitüberschreitung"}},
      {"answer too large",
       plain.Url("anna", "/anna/kontakte/"),
       kDavPassword,
       small_answers,
       {"länger als 300 Bytes"}},
      {"malformed XML", malformed.Url("/ab/"), kDavPassword, {}, {"kein gültiges XML"}},
      {"external entity", hostile.Url("/ab/"), kDavPassword, {}, {"DTD"}},
      {"password in the address",
       "https://anna:geheim@127.0.0.1/",
       kDavPassword,
       {},
       {"Passwort gehört nicht"}},
  };
  for (const Case& c : cases) {
    setenv("FERNKARTEI_CARDDAV_PASSWORD", c.password, 1);
    const Outcome got = FromServer(c.url, c.options);
    EXPECT_EQ(got.outcome, RunOutcome::Failed) << c.what;
    EXPECT_EQ(got.file, "alt") << c.what;
    EXPECT_EQ(got.messages, std::vector<std::string>{kOutlookFailure}) << c.what;
    ASSERT_EQ(got.notes.size(), 1U) << c.what;
    for (const auto& part : c.cause) EXPECT_THAT(got.notes[0], HasSubstr(part)) << c.what;
    EXPECT_THAT(got.notes[0], Not(HasSubstr("geheim"))) << c.what;
    EXPECT_THAT(got.notes[0], Not(HasSubstr("anna@"))) << c.what;
  }
}

// A server that refuses addressbook-query, or answers it with no card, and has 250 cards: they come by
// their list and addressbook-multiget in batches.
class ScriptedServer : public carddav::HttpTransport {
 public:
  explicit ScriptedServer(long query_status) : query_status_(query_status) {}

  carddav::HttpResponse Send(const carddav::HttpRequest& request, const carddav::BodySink& body) override {
    const bool query = request.body.find("addressbook-query") != std::string::npos;
    requests.push_back(request.method + (query ? " query" : ""));
    if (query && query_status_ != 207)
      throw carddav::RequestFailure(support::ErrorNumber::DeviceIoError, "", query_status_);
    std::string answer = R"(<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">)";
    if (request.method == "PROPFIND") {
      answer +=
          "<D:response><D:href>/ab/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/>"
          "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
      for (int i = 349; i >= 100; --i)
        answer += "<D:response><D:href>/ab/" + std::to_string(i) + ".vcf</D:href></D:response>";
    }
    const std::regex href("<D:href>/ab/(\\d+)\\.vcf</D:href>");
    for (auto it = std::sregex_iterator(request.body.begin(), request.body.end(), href);
         it != std::sregex_iterator(); ++it) {
      answer += "<D:response><D:href>/ab/" + (*it)[1].str() +
                ".vcf</D:href><D:propstat><D:prop><C:address-data>"
                "BEGIN:VCARD\nVERSION:3.0\nN:Muster;Nr. " +
                (*it)[1].str() +
                "\nEND:VCARD\n</C:address-data></D:prop>"
                "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
    }
    body(answer + "</D:multistatus>");
    return {207, request.url};
  }
  void ShareCredentialsWith(const std::string&) override {}

  std::vector<std::string> requests;

 private:
  long query_status_;
};

TEST(CardDavDownload, TakesTheCardsOneByOneWhereTheServerRefusesTheQuery) {
  for (const long query_status : {501L, 207L}) {
    ScriptedServer server(query_status);
    const auto records = carddav::DownloadCards(server, "http://127.0.0.1/ab/", {});
    EXPECT_EQ(server.requests, (std::vector<std::string>{"REPORT query", "PROPFIND", "REPORT", "REPORT"}));
    ASSERT_EQ(records.size(), 250U);
    EXPECT_EQ(records.front().first_name(), "Nr. 100");
    EXPECT_EQ(records.back().first_name(), "Nr. 349");
  }
}

// fernkartei-export as a timer runs it: address and certificate from the settings, password from ~/.netrc
// or the environment.
TEST(CardDavCommandLine, ListsTheAddressBooksAndExportsFromTheServer) {
  const testing::Radicale server(true);
  server.MakeAddressBook("bert", "/bert/privat/", "Privat");
  server.MakeAddressBook("bert", "/bert/arbeit/", "Arbeit");
  const testing::TempFolder home;
  const std::string card =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:1\r\nN:Muster;Erika\r\nFN:Erika Muster\r\n"
      "TEL;TYPE=CELL:0151 7654321\r\nEND:VCARD\r\n";
  ASSERT_EQ(server.Curl("anna", "PUT", "/anna/kontakte/1.vcf", home.Write("1.vcf", card)), 201);
  home.Write(".netrc",
             "machine 127.0.0.1 login anna password geheim\nmachine 127.0.0.1 login bert password geheim\n");
  home.Write("system.ini", "[Fernkartei]\r\nTyp=3\r\nOutlook-Ordner=" + server.Url("anna", "/anna/") +
                               "\r\nCardDAV-Zertifikat=" + server.ca_file() + "\r\n");
  const std::string output = home / "out.csv";
  struct Case {
    std::string environment;
    std::string arguments;
    int status;
    std::string out;
    std::string err;  // a part of it
  };
  const Case cases[] = {
      {"FERNKARTEI_CARDDAV_PASSWORD=geheim", "--list-addressbooks " + server.Url("bert", "/"), 0,
       "Arbeit\t" + server.Url("", "/bert/arbeit/") + "\nPrivat\t" + server.Url("", "/bert/privat/") + "\n",
       ""},
      {"", "--output " + output, 0, "Fertig, 1 Adressen exportiert in \n" + output + "\n", ""},
      {"", "--ca-file /dev/null --output " + output, 1, "", "nicht vertraut"},
  };
  for (const Case& c : cases) {
    const int raw =
        std::system(("env -u FERNKARTEI_CARDDAV_PASSWORD HOME=" + home.path().string() + " " + c.environment +
                     " " + FERNKARTEI_BIN_DIR + "/fernkartei-export --settings " + (home / "system.ini") +
                     " " + c.arguments + " >" + (home / "out") + " 2>" + (home / "err"))
                        .c_str());
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.arguments << home.Read("err");
    EXPECT_EQ(home.Read("out"), c.out) << c.arguments;
    EXPECT_THAT(home.Read("err"), HasSubstr(c.err)) << c.arguments;
    EXPECT_THAT(home.Read("err"), Not(HasSubstr("geheim")));
  }
  // Written by the second run, kept by the third.
  EXPECT_EQ(home.Read("out.csv"), "displayName;destination\r\nMuster, Erika (MT);0151 7654321\r\n");
}

}  // namespace
}  // namespace fernkartei::contacts
