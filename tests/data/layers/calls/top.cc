// A library on the middle one that also calls the bottom one: the link of top and what mid
// links succeeds, so only the comparison of symbols sees the call that top does not declare.
int fixture_low();
int fixture_mid();
int fixture_top() {
    return fixture_mid() + fixture_low();
}
