// Plays the real game from a script; see docs/architecture.md.
int main() {
    return 0;
}
