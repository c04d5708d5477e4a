// Linked with every object of one library of ours (mv_pure, or a folder's mv_<folder>) over the
// libraries below it alone: the link fails as soon as that library calls anything above it.
int main() { return 0; }
