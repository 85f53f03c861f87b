// Writes through a null pointer, for the test that a crash under the Wine
// runner ends with a non-zero status instead of a dialog or status 0.
int main()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
