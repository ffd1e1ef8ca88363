// The target that builds the precompiled headers the tests share (tests/CMakeLists.txt).
int main()
{
    return 0;
}
