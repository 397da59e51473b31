// Name index files shared by the tests of the names window (screen level and
// end to end), and the one way to derive a variant of one.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace rw::test {

// text with the first occurrence of from replaced by to (a test fails when
// from is not there).
inline std::string replaceLine(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// 25 people, in no order; 12 and 23 match SMI JO, 10 (JONES SMITH) does not.
// The last carries number 40.
inline const std::string kTwentyFivePeople =
    "ADAMS ANN|1|1 JAN 1801|A\r\n"
    "BAKER BEN|2|2 FEB 1802|A\r\n"
    "CLARK CORA|3||B\r\n"
    "DAVIS DAN|4|4 APR 1804|\r\n"
    "EVANS EVE|5|5 MAY 1805|B\r\n"
    "FOX FRED|6||\r\n"
    "GREEN GUS|7|7 JUL 1807|C\r\n"
    "HILL HANNA|8||\r\n"
    "IRVING IDA|9|9 SEP 1809|\r\n"
    "JONES SMITH|10||A\r\n"
    "KING KURT|11|11 NOV 1811|\r\n"
    "SMITH JOHN|12|1 JAN 1900|A\r\n"
    "SMITH MARY|13|2 FEB 1901|B\r\n"
    "LANE LUCY|14|3 MAR 1925|\r\n"
    "MOORE MAX|15||\r\n"
    "NASH NED|16||\r\n"
    "OWEN OLGA|17||\r\n"
    "PRICE PAUL|18||\r\n"
    "QUINN QUIN|19||\r\n"
    "REED ROSE|20||\r\n"
    "ROSS RAY|21||\r\n"
    "SCOTT SAM|22||\r\n"
    "BLACKSMITH JONES|23||\r\n"
    "UPTON UMA|24||\r\n"
    "WOOD WILL|40||C\r\n";

}  // namespace rw::test
