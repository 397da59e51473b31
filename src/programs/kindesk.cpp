#include <cstdio>

int main() {
  std::fputs("KINDESK: not built yet\n", stderr);
  return 1;
}
