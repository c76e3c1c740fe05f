// The web-page opener: only http(s) addresses go to the desktop's opener, passed as its one
// argument exactly as given (no shell); a missing or failing opener answers false; headless
// the address is only logged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/WebBrowser.h"
#include "platform/store/TempFolder.h"

namespace Engine {
namespace {

TEST(WebBrowser, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool web;
  };
  for (const Case& c :
       {Case{"https://www.wenlosoft.com/privacy", true}, Case{"http://127.0.0.1:8080/p?a=1&b=2", true},
        Case{"HTTPS://example.com", false}, Case{"https://", false}, Case{"https:///etc/passwd", false},
        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"--help", false},
        Case{"https://a.example/x y", false}, Case{"https://a.example/\nrm -rf", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(WebBrowser::IsWebAddress(c.url), c.web);
  }
  // Length is limited as well: this address is well formed but 3018 characters long.
  EXPECT_FALSE(WebBrowser::IsWebAddress("https://a.example/" + std::string(3000, 'a')));
}

TEST(WebBrowser, TheOpenerGetsTheAddressAsItsOneArgument) {
  Testing::TempFolder folder;
  const std::string opener = folder.File("opener.sh");
  Testing::WriteWholeFile(opener,
                          "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + folder.File("args") + "\"\n");
  chmod(opener.c_str(), 0700);
  // The address passes the check, as it has no spaces, yet it is full of shell syntax; arriving
  // unchanged shows that no shell has read it.
  const std::string url = "https://example.com/a?b=$(id)&c=`id`;reboot";
  MainThread::Clear();
  {
    XdgWebBrowser browser(opener);
    std::optional<bool> result;
    browser.Open(url, [&](bool ok) { result = ok; });
    browser.WaitIdle();
    MainThread::Drain();
    EXPECT_EQ(result, true);
  }
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("args")), "1\n" + url + "\n");

  LogCapture log;
  // The script rewrites this file whenever it runs, so text that is still "untouched" proves the
  // refused address never started it.
  Testing::WriteWholeFile(folder.File("args"), "untouched");
  EXPECT_FALSE(XdgWebBrowser(opener).OpenNow("file:///etc/passwd"));
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("args")), "untouched");  // never started
  // The address is a good one here and on the next line, so the false answers come from the
  // opener: the first does not exist, the second exits with status 1.
  EXPECT_FALSE(XdgWebBrowser(folder.File("no-such-opener")).OpenNow(url));
  EXPECT_FALSE(XdgWebBrowser("false").OpenNow(url));
  EXPECT_TRUE(log.Contains("is not a web address"));
  EXPECT_TRUE(log.Contains("(exit status 1)"));
}

// The logging browser opens nothing but keeps the same rule: a web address is logged and answered
// true, any other is answered false. The two optionals keep the answers apart.
TEST(WebBrowser, HeadlessTheAddressIsLogged) {
  MainThread::Clear();
  LogCapture log;
  std::optional<bool> opened, refused;
  LoggingWebBrowser browser;
  browser.Open("https://www.wenlosoft.com/privacy", [&](bool ok) { opened = ok; });
  browser.Open("file:///etc/passwd", [&](bool ok) { refused = ok; });
  MainThread::Drain();
  EXPECT_EQ(opened, true);
  EXPECT_EQ(refused, false);
  EXPECT_TRUE(log.Contains("Browser: https://www.wenlosoft.com/privacy"));
}

}  // namespace
}  // namespace Engine
