// The library at the bottom.
int fixture_low() {
    return 1;
}
