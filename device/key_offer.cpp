/*
 * Turns an offer into token text and tracks which offer is in force. Open scopes form a stack
 * through the shared pointer `current`: each remembers the one it replaced, and OfferedKeys reads
 * the innermost, so scopes must end in reverse order of opening.
 */
#include "device/key_offer.h"

namespace device {
namespace {

const KeyOffer* current = nullptr;

}  // namespace

std::string KeyOfferTokens(const KeyOffer& offer) {
  const struct {
    bool offered;
    const char* token;
  } tokens[] = {
      {offer.up, "Up"},     {offer.down, "Down"},     {offer.left, "Left"}, {offer.right, "Right"},
      {offer.pgUp, "PgUp"}, {offer.pgDn, "PgDn"},     {offer.home, "Home"}, {offer.enter, "Enter"},
      {offer.any, "Any"},   {offer.digits, "Digits"}, {offer.line, "Line"}, {offer.esc, "Esc"},
  };
  std::string text;
  for (const auto& t : tokens) {
    if (!t.offered) continue;
    if (!text.empty()) text += ' ';
    text += t.token;
  }
  return text;
}

std::string KeyOfferControlTokens(const KeyOffer& offer) {
  const struct {
    bool offered;
    const char* token;
  } tokens[] = {
      {offer.replay, "Replay"}, {offer.pause, "Pause"},   {offer.resume, "Resume"},
      {offer.slower, "Slower"}, {offer.faster, "Faster"},
  };
  std::string text;
  for (const auto& t : tokens) {
    if (!t.offered) continue;
    if (!text.empty()) text += ' ';
    text += t.token;
  }
  return text;
}

// Points `current` at the member copy, not the argument, so a temporary offer may be passed.
KeyOfferScope::KeyOfferScope(const KeyOffer& offer) : offer_(offer), outer_(current) {
  current = &offer_;
}

KeyOfferScope::~KeyOfferScope() { current = outer_; }

KeyOffer OfferedKeys(WaitKind kind) {
  // An open scope wins whatever the kind: a line wait under a digits scope offers digits.
  if (current != nullptr) return *current;
  KeyOffer offer;
  if (kind == WaitKind::Line) {
    offer.line = true;
  } else {
    offer.any = true;
  }
  return offer;
}

}  // namespace device
