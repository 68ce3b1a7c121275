/*
 * Checks the offer from its token text up to the host that receives it. The first two tests call
 * the token and scope functions directly; the last runs a small program on a recording host, which
 * answers each wait itself so that the run ends without a user.
 */
#include "device/key_offer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "device/crt.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"

namespace {

using device::KeyOffer;
using device::KeyOfferScope;
using device::KeyOfferTokens;
using device::OfferedKeys;
using device::WaitKind;

TEST(KeyOfferTokens, NamesTheOfferedKeysInTheFixedOrder) {
  const struct {
    KeyOffer offer;
    const char* tokens;
  } cases[] = {
      {{}, ""},
      {{.any = true}, "Any"},
      {{.up = true, .down = true, .enter = true}, "Up Down Enter"},
      {{.pgUp = true, .pgDn = true}, "PgUp PgDn"},
      {{.left = true, .right = true, .enter = true}, "Left Right Enter"},
      {{.home = true, .enter = true, .any = true}, "Home Enter Any"},
      {{.pgUp = true, .home = true, .any = true}, "PgUp Home Any"},
      {{.digits = true}, "Digits"},
      {{.line = true}, "Line"},
      {{.up = true, .down = true, .left = true, .right = true, .enter = true, .esc = true},
       "Up Down Left Right Enter Esc"},
      {{true, true, true, true, true, true, true, true, true, true, true},
       "Up Down Left Right PgUp PgDn Home Enter Any Digits Line"},
  };
  // The row of eleven bare `true` values fills the fields in declaration order, from `up` to
  // `line`. `esc` comes twelfth and stays false, so that text ends with "Line".
  for (const auto& c : cases) EXPECT_EQ(KeyOfferTokens(c.offer), c.tokens);
}

// Covers the defaults outside every scope, nesting, and restoring after both a normal block end
// and an exception.
TEST(KeyOfferScope, TheInnermostScopeCountsUntilItsBlockEnds) {
  const KeyOffer anyKey{.any = true};
  const KeyOffer typedLine{.line = true};
  const KeyOffer pages{.pgUp = true, .pgDn = true};
  const KeyOffer digits{.digits = true};
  EXPECT_EQ(OfferedKeys(WaitKind::Key), anyKey);
  EXPECT_EQ(OfferedKeys(WaitKind::Line), typedLine);
  {
    const KeyOfferScope outer(pages);
    EXPECT_EQ(OfferedKeys(WaitKind::Key), pages);
    // The scope's offer replaces the line default too, although `pages` does not set `line`.
    EXPECT_EQ(OfferedKeys(WaitKind::Line), pages);
    {
      const KeyOfferScope inner(digits);
      EXPECT_EQ(OfferedKeys(WaitKind::Line), digits);
    }
    EXPECT_EQ(OfferedKeys(WaitKind::Key), pages);
    // A Halt unwinds through the scopes it leaves.
    EXPECT_THROW(
        {
          const KeyOfferScope unwound(digits);
          throw std::runtime_error("halt");
        },
        std::runtime_error);
    EXPECT_EQ(OfferedKeys(WaitKind::Key), pages);
  }
  EXPECT_EQ(OfferedKeys(WaitKind::Key), anyKey);
}

// Keeps the offer of every wait and answers each with a blank.
class OfferHost final : public device::Host {
 public:
  std::uint64_t NowMs() override { return 0; }
  void PumpEvents() override {}
  void SleepUntil(std::uint64_t) override {}
  void WaitForInput(WaitKind kind, long, const KeyOffer& offer) override {
    offers.push_back(offer);
    // The key must be queued before returning, as the reader is waiting for it. A line gets Enter
    // (13), which completes it at once, so each ReadLn makes a single wait.
    device::PushKey(device::CharacterKey(kind == WaitKind::Line ? 13 : ' '));
  }
  void SetTone(unsigned) override {}
  void Report(const device::DeviceEvent& event) override {
    if (event.kind == device::DeviceEvent::Kind::Wait) waitTokens.push_back(event.text);
  }

  std::vector<KeyOffer> offers;
  std::vector<std::string> waitTokens;
};

TEST(KeyOffer, EachWaitHandsItsOfferToTheHostAndNamesItInTheWaitEvent) {
  OfferHost host;
  device::Host* previous = device::InstalledHost();
  device::InstallHost(&host);
  const int code = device::RunProgram([] {
    ReadKey();
    {
      const KeyOfferScope menu({.up = true, .down = true, .enter = true});
      ReadKey();
    }
    ReadLn();
    // Lives to the end of the body, so the second ReadLn offers digits where the first offered a
    // line.
    const KeyOfferScope number({.digits = true});
    ReadLn();
  });
  // Restored before the assertions: a failing ASSERT_EQ returns from the test, and the installed
  // pointer would outlive the local `host`.
  device::InstallHost(previous);
  ASSERT_EQ(code, 0);
  const std::vector<KeyOffer> offers = {
      {.any = true}, {.up = true, .down = true, .enter = true}, {.line = true}, {.digits = true}};
  // Comparing whole vectors also fixes the number of waits at four, one for each read, in program
  // order.
  EXPECT_EQ(host.offers, offers);
  EXPECT_EQ(host.waitTokens, (std::vector<std::string>{"Any", "Up Down Enter", "Line", "Digits"}));
}

}  // namespace
