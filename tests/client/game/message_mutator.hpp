#pragma once
// Table messages for fuzzing the table screen: valid messages of every kind, each broken in one
// to four places the way a hostile or broken server might (fields removed, wrong types, numbers
// at the ends of the integers or written as fractions and exponents, huge lists, deep nesting,
// long texts, unknown kinds, events shuffled or repeated), from a fixed seed.

#include <cstdint>
#include <random>
#include <string>

#include <boost/json.hpp>

namespace drovik::test {

class MessageMutator {
 public:
  // Messages stay below the table link's 1 MiB.
  static constexpr std::size_t MAX_BYTES = 1u << 20;

  MessageMutator(std::uint32_t seed, int players);

  // The next message as wire text (now and then not even JSON).
  std::string next();

 private:
  boost::json::object _valid();
  boost::json::object _update();
  boost::json::array _events();
  void _mutate(boost::json::value& root);
  void _break(boost::json::value& target);
  boost::json::value _hostile_number();
  boost::json::value _huge_list();
  boost::json::value _deep(int depth);
  int _below(int n);

  std::mt19937 _random;
  int _players;
  int _round = 0;
};

}  // namespace drovik::test
