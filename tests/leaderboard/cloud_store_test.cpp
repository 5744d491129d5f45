#include <gtest/gtest.h>
TEST(CloudStore, Placeholder) {}
