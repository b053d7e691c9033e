#include "server/rules/round.hpp"
