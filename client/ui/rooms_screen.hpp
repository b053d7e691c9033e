#pragma once

#include <map>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "client/ui/screen.hpp"
#include "platform/anim/task.hpp"

namespace drovik {

namespace gui {
class Button;
class VBoxContainer;
}  // namespace gui

class TouchScroll;

// The rooms the server offers, one tab per kind of table; tapping a room the player can afford
// opens its table. The last tab, FRIENDS, opens a private table in a room the player can afford
// or joins one by its invite code.
class RoomsScreen : public Screen {
 public:
  struct Tab {
    const char* label;
    const char* key;
    const char* help;
  };
  static const Tab TABS[4];
  static constexpr const char* FRIENDS = "friends";
  static constexpr float CARD_H = 78.0f;
  // A stake from here up gives an affordable room its gold edge.
  static constexpr std::int64_t HIGH_STAKE = 10000;

  const char* kind() const override { return "RoomsScreen"; }
  void build() override;

  // Lists these rooms as if the server had sent them (the scroll check's long list).
  void show_rooms(boost::json::array rooms);

 private:
  // Fetches the rooms list once per visit.
  anim::Task<> _load();
  // Rebuilds the tab looks and the list from the tab, the rooms and the current coins.
  void _fill();
  // One room card, ready to go into the list.
  std::unique_ptr<gui::Button> _room_card(const boost::json::object& room);
  // Affordability is the card's, judged when it was built.
  void _open(const boost::json::object& room, bool affordable);
  // The FRIENDS tab's entries: a button per affordable room, the code field and its button.
  void _fill_friends();
  // Asks for the table of the typed code (refused at once when it cannot be one); on success
  // goes to it.
  anim::Task<> _join_code();

  std::string _tab = "dv";
  boost::json::array _rooms;
  std::map<std::string, gui::Button*> _tabs;
  gui::VBoxContainer* _list = nullptr;
  std::string _typed_code;  // kept while the list is rebuilt
  gui::Button* _join_button = nullptr;
  TouchScroll* _scroll = nullptr;
};

}  // namespace drovik
