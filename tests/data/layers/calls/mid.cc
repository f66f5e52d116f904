// A library on the bottom one, which calls it.
int fixture_low();
int fixture_mid() {
    return fixture_low() + 1;
}
