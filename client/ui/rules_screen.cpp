/*
 * Fills a scrolling column below two fixed tab buttons, either with the lesson texts or with the
 * card guide. build() reads the "cards" flag from the screen's arguments, places the tabs and the
 * scroll area, then hands the inner column to _rules() or _card_guide(). Nothing is switched in
 * place: a tab press asks the router for "rules" again with the flag set to that tab. The guide's
 * rows and mark key place their parts by hand, so they declare their own height to the column.
 */
#include "client/ui/rules_screen.hpp"

#include <memory>
#include <string>

#include "client/main.hpp"
#include "client/services/cards.hpp"
#include "client/services/store.hpp"
#include "client/ui/touch_scroll.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

constexpr float LIST_X = 8.0f;
constexpr float LIST_W = 344.0f;
constexpr float TAB_Y = 46.0f;
constexpr float TAB_H = 28.0f;
constexpr float TAB_GAP = 4.0f;
constexpr float BOTTOM_GAP = 8.0f;
constexpr int ENTRY_GAP = 6;

constexpr float GUIDE_ROW_H = 56.0f;
// The row's title takes the top line; the cards stand under it.
constexpr float GUIDE_CARD_Y = 8.0f;
// Cards in a row start at x = 96, 156, 216 and 276. The kind label stands 34 to the right of its
// card's left edge, so the first is at 130 and has 26 units before the next card.
constexpr float GUIDE_FIRST_CARD_X = 96.0f;
constexpr float GUIDE_CARD_PITCH = 60.0f;
constexpr float GUIDE_KIND_DX = 34.0f;
// Lies outside 1 to 12, so the month loop in _card_guide() never reaches it and the bonus cards
// get a row of their own.
constexpr int BONUS_MONTH = 0;
// The key of the kind marks: three to a row, each mark with its meaning after it.
constexpr std::size_t KEY_COLUMNS = 3;
// 344 / 3, about 114.7 units for a mark and its meaning together.
constexpr float KEY_COLUMN_W = LIST_W / static_cast<float>(KEY_COLUMNS);
constexpr float KEY_ROW_H = 14.0f;
constexpr float KEY_TEXT_DX = KIND_MARK_SIZE + 4.0f;
constexpr float KEY_TEXT_DY = 1.0f;

// Initialising this constant is what registers the screen. The name must stay the one _tabs()
// passes to go_to().
const bool registered = register_screen("rules", [] { return std::make_unique<RulesScreen>(); });

// A label that wraps at the list's width; sized now so its first layout already has its lines.
gui::Label* wrapped(gui::Control& list, const std::string& text, int size, gui::Color color,
                    bool small) {
  auto label = ui_theme().label(text, size, color, small);
  label->set_autowrap(true);
  label->set_size({LIST_W, 0.0f});
  // The list owns the label; the returned pointer is only borrowed.
  return list.add_child(std::move(label));
}

}  // namespace

// Adjacent string pieces are joined as they stand, so each piece that runs on needs its own
// trailing space. The amounts are plain text and must be edited by hand when the game's rules
// change. Keep the array size equal to the number of lessons: a spare slot would hold null
// pointers, which _rules() would turn into strings.
const std::array<std::pair<const char*, const char*>, 9> RulesScreen::RULES = {{
    {"THE GOAL",
     "You capture cards by month to score points. Once you reach the threshold, 3 points in the "
     "three-player Drovik game or 7 points in two-player Matgo, you choose: GO to play on for "
     "more, or STOP to take the win."},
    {"YOUR TURN",
     "You play a card from your hand, and it takes a floor card of the same month. Then the top "
     "card of the pile is turned and matched the same way. Your hand cards that glow are the ones "
     "with a match on the floor. When a card could take either of two floor cards you choose, "
     "unless both are the same plain junk: then one is taken for you. If all four cards of a "
     "month are dealt to the floor, the round is dealt again."},
    {"BRIGHTS",
     "3 brights give you 3 points, but only 2 if the Rain Man is among them. 4 brights give you 4 "
     "points, and all 5 give you 15."},
    {"ANIMALS",
     "5 animals give you 1 point, and every further animal 1 more. Godori, the bird cards of "
     "February, April and August together, gives you 5 more."},
    {"RIBBONS",
     "5 ribbons give you 1 point, and every further ribbon 1 more. Each full set of three gives "
     "you 3 more: the red poem ribbons (months 1-3), the blue ribbons (months 6, 9 and 10) and the "
     "plain red ribbons (months 4, 5 and 7)."},
    {"JUNK",
     "10 junk give you 1 point, and every further junk 1 more. x2 cards count twice, and bonus "
     "cards count 2 or 3. The month-9 sake cup counts for you as an animal or as double junk, "
     "whichever scores more. When the round is paid, it counts the way that wins you the most "
     "if you won, and the way that costs you the least if you lost."},
    {"GO OR STOP",
     "Each GO you call is worth 1 point, and from your third GO on, each GO also doubles your "
     "score; the result shows that doubling as a line of its own. The risk: if you called GO and "
     "another player then beats you, you pay for all the losers (go-bak). In Matgo a beaten GO "
     "pays double."},
    {"SPECIAL PLAYS",
     "PPEOK: the card you play and the card you turn both match one floor card. The three stay, "
     "and whoever takes the fourth later steals one junk from each opponent, two if the ppeok "
     "was their own.\n"
     "JJOK: the card you turn matches the card you just played. You take one junk from each "
     "opponent.\n"
     "TTADAK: you take all four cards of a month at once, with your card and the turned card or "
     "with one card onto three lying on the floor. You steal one junk from each opponent.\n"
     "SSEUL: you clear the floor. You steal one junk from each opponent.\n"
     "BOMB: you play three cards of a month onto the fourth. You steal one junk from each "
     "opponent, and the payout is x2.\n"
     "SHAKE: you show three cards of a month from your hand. The payout is x2."},
    {"PAYOUT",
     "You are paid your points times the room stake, doubled once for each of these: pi-bak (you "
     "won on junk against a loser with 5 junk or fewer, 7 or fewer in Matgo), gwang-bak (you won "
     "on brights against a loser with no bright), meong-bak (you have 7 or more animals), and "
     "each shake or bomb. A round without a winner (nagari) doubles the next one. Round missions "
     "multiply your payout by 2 or 3."},
}};

// _mark_key() lays these out row by row, so with three columns the eight entries fill rows of 3, 3
// and 2.
const std::array<std::pair<KindMark, const char*>, 8> RulesScreen::MARK_KEY = {{
    {KindMark::BRIGHT, "Bright"},
    {KindMark::ANIMAL, "Animal"},
    {KindMark::RED_RIBBON, "Red poem"},
    {KindMark::BLUE_RIBBON, "Blue ribbon"},
    {KindMark::PLAIN_RIBBON, "Plain ribbon"},
    {KindMark::JUNK, "Junk"},
    {KindMark::DOUBLE_JUNK, "Double junk"},
    {KindMark::BONUS, "Bonus"},
}};

// Any kind other than the three tested, an empty one included, is labelled as junk.
const char* RulesScreen::kind_label(const std::string& kind) {
  if (kind == "gwang") return "BRT";
  if (kind == "yeol") return "ANI";
  if (kind == "tti") return "RIB";
  return "JNK";
}

// Relies on enter() having set H first, since the height of the scroll area is worked out from it.
void RulesScreen::build() {
  top_bar("HOW TO PLAY", "more");
  // Read before _tabs(), which colours the current tab by it.
  _cards_tab = json::get_flag(args, "cards");
  _tabs();

  // 46 + 28 + 6 = 80. The scroll area starts there and ends 8 above the safe bottom, so with H =
  // 640 it is 552 high.
  const float top = TAB_Y + TAB_H + ENTRY_GAP;
  auto scroll = std::make_unique<TouchScroll>();
  scroll->set_rect({LIST_X, top, LIST_W, static_cast<float>(H) - BOTTOM_GAP - top});
  // Lines that fill the width would lose their last letter under a bar drawn over them.
  scroll->set_bar_reserve(true);
  auto list = std::make_unique<gui::VBoxContainer>();
  list->set_separation(ENTRY_GAP);
  // The scroll area owns the list. This pointer stays usable after the scroll area itself is
  // handed to the screen, and the entries are added through it.
  gui::VBoxContainer* entries = scroll->add_child(std::move(list));
  add_child(std::move(scroll));

  if (_cards_tab) {
    _card_guide(*entries);
  } else {
    _rules(*entries);
  }

  // Set on every build whichever tab is open, so a visit to the card guide alone counts too.
  store().data["seen_rules"] = true;
  store().save();
}

void RulesScreen::_tabs() {
  // (344 - 4) / 2 = 170, which puts the tabs at x = 8 and x = 182 and ends the second at 352,
  // level with the list's right edge.
  const float width = (LIST_W - TAB_GAP) / 2.0f;
  const std::pair<const char*, bool> tabs[] = {{"RULES", false}, {"CARD GUIDE", true}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [caption, cards_flag] = tabs[i];
    // The two flags are opposites, so exactly one tab gets the accent colour.
    const bool shown_now = cards_flag == _cards_tab;
    auto tab = small_button(caption, shown_now ? UiTheme::ACCENT : UiTheme::PANEL_HI);
    tab->set_rect({LIST_X + static_cast<float>(i) * (width + TAB_GAP), TAB_Y, width, TAB_H});
    // A plain copy, because C++17 does not let a lambda capture a structured binding.
    const bool flag = cards_flag;
    tab->pressed.connect(tab->life(), [this, flag] {
      boost::json::object next;
      next["cards"] = flag;
      // Does nothing when no router was set. The current tab is connected too, so pressing it also
      // asks for a new screen.
      if (main) main->go_to("rules", std::move(next));
    });
    add_child(std::move(tab));
  }
}

void RulesScreen::_rules(gui::Control& list) {
  for (const auto& [title, body] : RULES) {
    // Title and body are separate children, so the column's 6-unit gap also falls between a title
    // and its own text.
    wrapped(list, title, 8, UiTheme::GOLD, true);
    wrapped(list, body, 16, UiTheme::TEXT, false);
  }
}

void RulesScreen::_card_guide(gui::Control& list) {
  wrapped(list, GUIDE_KEY, 8, UiTheme::MUTED, true);
  // The key block is added only while the marks are switched on; otherwise the month rows follow
  // the sentence directly.
  if (kind_marks_shown()) _mark_key(list);
  for (int month = 1; month <= 12; ++month) _guide_row(list, month);
  _guide_row(list, BONUS_MONTH);
}

void RulesScreen::_mark_key(gui::Control& list) {
  auto key = std::make_unique<gui::Control>();
  key->set_mouse_filter(gui::MouseFilter::IGNORE);
  // Division rounded up: (8 + 3 - 1) / 3 = 3 rows, which makes the block 42 high. Rounding down
  // would leave the last two marks outside it.
  const std::size_t rows = (MARK_KEY.size() + KEY_COLUMNS - 1) / KEY_COLUMNS;
  key->set_custom_minimum_size({0.0f, KEY_ROW_H * static_cast<float>(rows)});
  gui::Control* placed = list.add_child(std::move(key));
  for (std::size_t i = 0; i < MARK_KEY.size(); ++i) {
    const auto [mark, meaning] = MARK_KEY[i];
    // The remainder gives the column and the quotient the row: entry 4 lands in column 1, row 1,
    // at about (114.7, 14).
    const gui::Vec2 at{KEY_COLUMN_W * static_cast<float>(i % KEY_COLUMNS),
                       KEY_ROW_H * static_cast<float>(i / KEY_COLUMNS)};
    placed->add_child(std::make_unique<KindMarkView>(mark))->set_position(at);
    add_label(meaning, at + gui::Vec2{KEY_TEXT_DX, KEY_TEXT_DY}, 8, kind_mark_color(mark), true,
              placed);
  }
}

// Scans the whole deck for cards of this month, so the cards appear in deck order.
void RulesScreen::_guide_row(gui::Control& list, int month) {
  auto row = std::make_unique<gui::Control>();
  row->set_mouse_filter(gui::MouseFilter::IGNORE);
  row->set_custom_minimum_size({0.0f, GUIDE_ROW_H});
  gui::Control* placed = list.add_child(std::move(row));

  Cards& deck = cards();
  // The bonus row has a fixed title, so month_name() is asked only for months 1 to 12.
  const std::string title = month == BONUS_MONTH
                                ? std::string("BONUS")
                                : std::to_string(month) + "  " + deck.month_name(month);
  add_label(title, {0.0f, 0.0f}, 8, UiTheme::GOLD, true, placed);

  // Counts the cards placed in this row, not the position in the deck. It grows only past the
  // month test, so skipped cards leave no gaps.
  int k = 0;
  for (const boost::json::object& card : deck.cards()) {
    const int id = static_cast<int>(json::get_int(card, "id", -1));
    if (deck.month(id) != month) continue;
    const float x = GUIDE_FIRST_CARD_X + static_cast<float>(k) * GUIDE_CARD_PITCH;
    auto view = CardView::make(id, 1.0);
    view->set_position({x, GUIDE_CARD_Y});
    placed->add_child(std::move(view));
    gui::Label* kind = add_label(kind_label(deck.kind(id)), {x + GUIDE_KIND_DX, GUIDE_CARD_Y}, 8,
                                 UiTheme::MUTED, true, placed);
    // As tall as the card and centred in it: the label sits at the card's mid-height.
    kind->set_size({0.0f, static_cast<float>(Cards::H)});
    kind->set_vertical_alignment(gui::VAlign::CENTER);
    ++k;
  }
}

}  // namespace drovik
