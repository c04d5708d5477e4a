// Linked with every object of the pure library (mv_pure), pulling in core and platform/base as
// needed: the link fails as soon as pure code calls anything of the windows or of Qt.
int main() { return 0; }
