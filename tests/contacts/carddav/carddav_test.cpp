// The CardDAV source against Radicale and against servers that misbehave: the same phonebook as from the
// same cards in a folder, and every failure ends on the Outlook path with the old phonebook kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/command_line.h"
#include "contacts/carddav/card_download.h"
#include "contacts/carddav/carddav_source.h"
#include "contacts/carddav/dav_servers.h"
#include "contacts/contact_sources.h"
#include "export/export_run.h"
#include "fakes/fake_surroundings.h"
#include "fixtures/program_folder.h"

namespace fernkartei::contacts {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::kDavPassword;
using ::testing::Not;

// A server that answers every PROPFIND and REPORT with 207 and the same file, or sends each request back
// where it came from ("redirect"), or, without a file, takes the request and never answers.
class CannedServer {
 public:
  explicit CannedServer(const std::string& answer = "")
      : port_(testing::FreePort()),
        process_({FERNKARTEI_PYTHON, FERNKARTEI_CANNED_SERVER, std::to_string(port_), answer}, "/dev/null") {
    testing::WaitUntilListening(port_);
  }
  std::string Url() const { return "http://anna@127.0.0.1:" + std::to_string(port_) + "/ab/"; }

 private:
  int port_;
  testing::ChildProcess process_;
};

TEST(CardDav, EveryFailureKeepsTheOldPhonebookAndSaysWhy) {
  testing::ProgramFolder folder;
  const testing::Radicale plain(false);
  const testing::Radicale tls(true);
  plain.MakeAddressBook("bert", "/bert/privat/", "Privat");
  plain.MakeAddressBook("bert", "/bert/arbeit/", "Arbeit");
  const std::string secret = folder.Write("secret", "streng-geheim-4711");
  const std::string xxe = std::regex_replace(testing::ReadFile(FERNKARTEI_TEST_DATA "/carddav/xxe.xml"),
                                             std::regex("SECRET_FILE"), secret);
  const CannedServer silent, malformed(FERNKARTEI_TEST_DATA "/carddav/malformed.xml"),
      hostile(folder.Write("xxe.xml", xxe)), loop("redirect");
  const CardDavOptions short_wait{.ca_file = "", .request_timeout = std::chrono::milliseconds(500)};
  const CardDavOptions small_answers{.ca_file = "", .max_response_bytes = 300};
  const struct {
    std::string url;
    const char* password;
    CardDavOptions options;
    std::vector<std::string> cause;
  } cases[] = {
      {plain.Url("anna", "/anna/kontakte/"), "falsch", {}, {"HTTP 401"}},
      {plain.Url("anna", "/anna/fehlt/"), kDavPassword, {}, {"HTTP 404", "/anna/fehlt/"}},
      {plain.Url("bert", "/"), kDavPassword, {}, {"mehrere Adressbücher", "Arbeit <", "Privat <"}},
      {"http://anna@127.0.0.1:" + std::to_string(testing::FreePort()) + "/",
       kDavPassword,
       {},
       {"keine Verbindung"}},
      {tls.Url("anna", "/anna/kontakte/"), kDavPassword, {}, {"nicht vertraut"}},
      {silent.Url(), kDavPassword, short_wait, {"Zeitüberschreitung"}},
      {plain.Url("anna", "/anna/kontakte/"), kDavPassword, small_answers, {"länger als 300 Bytes"}},
      {loop.Url(), kDavPassword, short_wait, {"zu viele Weiterleitungen"}},
      {malformed.Url(), kDavPassword, {}, {"kein gültiges XML"}},
      {hostile.Url(), kDavPassword, {}, {"DTD"}},
      {"https://anna:geheim@127.0.0.1/", kDavPassword, {}, {"Passwort gehört nicht"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause.front());
    const testing::ScopedEnvironment password("FERNKARTEI_CARDDAV_PASSWORD", c.password);
    std::vector<std::string> notes;
    const auto sources = [&](const std::string&, const exporting::FolderPicker&) {
      return MakeCardDavSource(c.options, [&](const std::string& note) { notes.push_back(note); });
    };
    fakes::FakeSurroundings surroundings;
    std::string number_template;
    EXPECT_EQ(
        exporting::RunExport(exporting::ExportFormat::Simple, surroundings, sources, "", number_template,
                             {.output_path = folder.Write("out.csv", "alt"), .contacts_folder = c.url}),
        exporting::RunOutcome::Failed);
    EXPECT_EQ(folder.Read("out.csv"), "alt");
    EXPECT_EQ(surroundings.Texts(),
              std::vector<std::string>{"Es ist ein Fehler beim öffnene von Outlook aufgetreten"});
    ASSERT_EQ(notes.size(), 1U);
    for (const auto& part : c.cause) EXPECT_THAT(notes[0], HasSubstr(part));
    EXPECT_THAT(notes[0], Not(HasSubstr("geheim")));
    EXPECT_THAT(notes[0], Not(HasSubstr("@127")));  // no user name either
  }
}

// Every card of the real files and of the invented ones as a resource of its own in anna's address book,
// and as the server then holds it in `folder`, under the same name. Cards the server refuses (2.1 with
// quoted-printable soft breaks, text that is not UTF-8) are left out of both.
int LoadCards(const testing::Radicale& server, const testing::TempFolder& folder) {
  std::vector<fs::path> files{FERNKARTEI_TEST_DATA "/carddav/invented.vcf"};
  for (const auto& entry : fs::directory_iterator(FERNKARTEI_TEST_DATA "/vcard"))
    if (entry.path().extension() == ".vcf") files.push_back(entry.path());
  int loaded = 0;
  for (const auto& file : files) {
    const std::string bytes = testing::ReadFile(file);
    std::size_t begin = bytes.find("BEGIN:VCARD");
    for (int n = 10; begin != std::string::npos; ++n, begin = bytes.find("BEGIN:VCARD", begin + 1)) {
      const std::string name = file.stem().string() + "-" + std::to_string(n) + ".vcf";
      std::string card = bytes.substr(begin, bytes.find("END:VCARD", begin) - begin);
      if (card.find("\nUID:") == std::string::npos) card += "UID:" + name + "\r\n";
      const std::string path = "/anna/kontakte/" + name;
      if (server.Curl("anna", "PUT", path, folder.Write("upload", card + "END:VCARD\r\n")) == 201)
        loaded += server.Curl("anna", "GET", path, "", folder / name) == 200;
    }
  }
  return loaded;
}

// fernkartei-export as a timer runs it: address and certificate from the settings, the password from
// ~/.netrc. The server's address books are found from its bare address, and the phonebook of a principal's
// one address book is that of the same cards in a folder.
TEST(CardDav, TheCommandLineListsAndExportsWhatTheSameCardsInAFolderGive) {
  const testing::Radicale server(true);
  server.MakeAddressBook("bert", "/bert/privat/", "Privat");
  server.MakeAddressBook("bert", "/bert/arbeit/", "Arbeit");
  const testing::TempFolder cards;
  EXPECT_GE(LoadCards(server, cards), 12);
  testing::ProgramFolder home;
  fs::copy_file(testing::kShippedDatabase, home.path() / "vorwahlen.mdb");
  home.Write(".netrc",
             "machine 127.0.0.1 login anna password geheim\nmachine 127.0.0.1 login bert password geheim\n");
  home.WriteSettings("Typ=0\r\nOutlook-Ordner=" + server.Url("anna", "/anna/") +
                     "\r\nCardDAV-Zertifikat=" + server.ca_file() + "\r\n");
  const testing::ScopedEnvironment netrc_home("HOME", home.path().c_str());
  const testing::ScopedEnvironment no_password("FERNKARTEI_CARDDAV_PASSWORD", nullptr);
  const auto run = [&](const std::vector<std::string>& arguments) {
    testing::ClearProcessState();
    std::ostringstream out, err;
    const auto sources = [&](const std::optional<std::string>& certificate, exporting::NoteSink notes) {
      return MakeContactSourceFactory(home.path().string(), std::move(notes), certificate);
    };
    const int status = cli::RunCommandLine(arguments, home.path().string(), sources, {out, err});
    EXPECT_THAT(err.str(), Not(HasSubstr("geheim")));
    return std::to_string(status) + " " + out.str() + err.str();
  };
  EXPECT_EQ(
      run({"--list-addressbooks", server.Url("bert", "/")}),
      "0 Arbeit\t" + server.Url("", "/bert/arbeit/") + "\nPrivat\t" + server.Url("", "/bert/privat/") + "\n");
  EXPECT_THAT(run({"--contacts", cards.path().string(), "--output", home / "folder.csv"}),
              HasSubstr("0 Fertig"));
  EXPECT_THAT(run({"--output", home / "server.csv"}), HasSubstr("0 Fertig"));
  EXPECT_EQ(home.Read("server.csv"), home.Read("folder.csv"));
  EXPECT_THAT(run({"--ca-file", "/dev/null", "--output", home / "server.csv"}), HasSubstr("nicht vertraut"));
  EXPECT_EQ(home.Read("server.csv"), home.Read("folder.csv"));
}

// A server that refuses addressbook-query, or answers it with no card, and holds 250 cards: they come by
// their list and addressbook-multiget, 200 at a time, in the order of their addresses.
TEST(CardDavDownload, TakesTheCardsOneByOneWhereTheServerRefusesTheQuery) {
  struct Server : carddav::HttpTransport {
    carddav::HttpResponse Send(const carddav::HttpRequest& request, const carddav::BodySink& body) override {
      const bool query = request.body.find("addressbook-query") != std::string::npos;
      requests.push_back(request.method + (query ? " query" : ""));
      if (query && refuses) throw carddav::RequestFailure(support::ErrorNumber::DeviceIoError, "", 501);
      std::string answer = R"(<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">)";
      for (int i = 349; request.method == "PROPFIND" && i >= 100; --i)
        answer += "<D:response><D:href>/ab/" + std::to_string(i) + ".vcf</D:href></D:response>";
      const std::regex href("<D:href>/ab/(\\d+)\\.vcf</D:href>");
      for (auto it = std::sregex_iterator(request.body.begin(), request.body.end(), href);
           it != std::sregex_iterator(); ++it) {
        answer += "<D:response><D:href>/ab/" + (*it)[1].str() +
                  ".vcf</D:href><D:propstat><D:prop><C:address-data>BEGIN:VCARD\nVERSION:3.0\nN:Muster;Nr. " +
                  (*it)[1].str() +
                  "\nEND:VCARD\n</C:address-data></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                  "</D:response>";
      }
      body(answer + "</D:multistatus>");
      return {207, request.url};
    }
    void ShareCredentialsWith(const std::string&) override {}
    bool refuses;
    std::vector<std::string> requests;
  };
  for (const bool refuses : {true, false}) {
    Server server;
    server.refuses = refuses;
    const auto records = carddav::DownloadCards(server, "http://127.0.0.1/ab/", {});
    EXPECT_EQ(server.requests, (std::vector<std::string>{"REPORT query", "PROPFIND", "REPORT", "REPORT"}));
    ASSERT_EQ(records.size(), 250U);
    EXPECT_EQ(records.front().first_name(), "Nr. 100");
    EXPECT_EQ(records.back().first_name(), "Nr. 349");
  }
}

}  // namespace
}  // namespace fernkartei::contacts
