// The framework-style arrays of longs, doubles and texts.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"

namespace {

// Checks how the arrays' size and capacity move as elements are added, inserted and removed, and
// that a copy owns its own elements. Values turns a CLongArray into a std::vector, so that one
// comparison covers both length and order. Within a test the steps build on each other, so a step
// put in the middle shifts the sizes and contents expected after it.
std::vector<int> Values(const CLongArray& array) {
    std::vector<int> values;
    for (int i = 0; i < array.GetSize(); ++i) values.push_back(array[i]);
    return values;
}

TEST(CLongArray, GrowsByTheFrameworkRule) {
    CLongArray array;
    EXPECT_EQ(array.Add(7), 0);
    EXPECT_EQ(array.GetCapacity(), 1);
    EXPECT_EQ(array.Add(8), 1);
    EXPECT_EQ(array.GetCapacity(), 5);  // 1 plus the minimum step of 4
    // The third to fifth elements still fit in 5 slots. The sixth does not, and 5 plus the minimum
    // step of 4 gives 9.
    for (int i = 2; i < 6; ++i) array.Add(i);
    EXPECT_EQ(array.GetCapacity(), 9);

    CLongArray large;
    large.SetSize(8000);
    // The step is 8000 / 8 = 1000, so the capacity goes from 8000 to 9000.
    large.Add(1);
    EXPECT_EQ(large.GetCapacity(), 9000);  // an eighth of the count, at most 1024
    // One step would reach only about 10000, so the capacity becomes exactly the size asked for.
    large.SetSize(20000);
    EXPECT_EQ(large.GetCapacity(), 20000);  // a step too small for the new size

    CLongArray stepped;
    // The second argument fixes the growth step at 10 while the array stays empty. The first
    // element then brings 10 slots instead of 1, and the eleventh brings 10 more.
    stepped.SetSize(0, 10);
    stepped.Add(1);
    EXPECT_EQ(stepped.GetCapacity(), 10);
    stepped.SetSize(11);
    EXPECT_EQ(stepped.GetCapacity(), 20);
}

TEST(CLongArray, SetSizeZeroesNewElementsAndFreesAtZero) {
    CLongArray array;
    array.SetSize(3);
    array[1] = 5;
    // Shrinking to a size above zero keeps the three slots, so the 5 may still lie in slot 1.
    // Growing again has to zero the slots it brings back, or the old value would reappear.
    array.SetSize(1);
    EXPECT_EQ(array.GetCapacity(), 3);
    array.SetSize(3);
    EXPECT_EQ(Values(array), (std::vector<int>{0, 0, 0}));
    array.SetSize(0);
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(CLongArray, InsertsAndRemoves) {
    CLongArray array;
    for (int v : {1, 2, 3}) array.Add(v);
    CLongArray other;
    for (int v : {8, 9}) other.Add(v);
    array.InsertAt(1, other);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 8, 9, 2, 3}));
    // The array holds 5 elements, so indexes 5 and 6 become zeros and 8 and 9 land at 7 and 8.
    array.InsertAt(7, other);  // past the end: grows with zeros first
    EXPECT_EQ(Values(array), (std::vector<int>{1, 8, 9, 2, 3, 0, 0, 8, 9}));
    array.RemoveAt(1, 2);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3, 0, 0, 8, 9}));
    array.RemoveAt(5, 10);  // only what the array holds
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3, 0, 0}));
    // Source and target are the same array, whose elements move as the gap opens. The result must
    // still be the original five, twice.
    array.InsertAt(0, array);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3, 0, 0, 1, 2, 3, 0, 0}));
    array.ElementAt(2) = 42;
    EXPECT_EQ(array.GetAt(2), 42);
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(Containers, CopiesAreIndependent) {
    CDoubleArray doubles;
    doubles.Add(1.5);
    CDoubleArray copy = doubles;
    copy[0] = 2.5;
    EXPECT_EQ(doubles[0], 1.5);

    CIntArray ints;
    ints.SetAtGrow(3, 4);
    EXPECT_EQ(ints.GetSize(), 4);
    EXPECT_EQ(ints[0], 0);

    CIntPairList pairs;
    for (int i = 0; i < 6; ++i) pairs.Pairs().Add({i, -i});
    CIntPairList copied(pairs);
    EXPECT_EQ(copied.Pairs().GetSize(), 6);
    EXPECT_EQ(copied.Pairs().GetCapacity(), 6);  // sized to the count, not the source capacity
    copied.Pairs()[0] = {100, 200};
    copied.Pairs().Add({7, 7});
    EXPECT_EQ(pairs.Pairs()[0], (IntPair{0, 0}));
    EXPECT_EQ(pairs.Pairs().GetSize(), 6);
    CIntPairList assigned;
    assigned = copied;
    // Emptying the source after the assignment shows that the assigned list holds its own seven
    // pairs.
    copied.Pairs().RemoveAll();
    EXPECT_EQ(assigned.Pairs().GetSize(), 7);
    EXPECT_EQ(assigned.Pairs()[0], (IntPair{100, 200}));
}

TEST(CTextArray, ComparesClearsAndCopies) {
    EXPECT_TRUE(CTextArray().IsEqual(CTextArray()));
    const CTextArray ab{"a", "b"};
    EXPECT_FALSE(ab.IsEqual(CTextArray{"a", "B"}));
    EXPECT_FALSE(ab.IsEqual(CTextArray{"a"}));
    EXPECT_TRUE(ab.IsEqual(CTextArray{"a", "b"}));

    CTextArray copy(ab);
    copy[0] = "x";
    EXPECT_EQ(ab.GetAt(0), "a");
    copy.ClearTexts();
    EXPECT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetAt(1), "");
    // An index past the end reads as an empty text.
    EXPECT_EQ(ab.GetAt(5), "");

    CTextArray grown;
    grown.SetAtGrow(2, "c");
    EXPECT_TRUE(grown.IsEqual(CTextArray{"", "", "c"}));
    // The last argument is a repeat count: two "b" go in at index 1 and push the old second text
    // and "c" to indexes 3 and 4.
    grown.InsertAt(1, "b", 2);
    EXPECT_TRUE(grown.IsEqual(CTextArray{"", "b", "b", "", "c"}));
    grown.RemoveAt(0, 3);
    EXPECT_TRUE(grown.IsEqual(CTextArray{"", "c"}));
    grown.Append(ab);
    EXPECT_EQ(grown.GetSize(), 4);
    grown = ab;
    EXPECT_TRUE(grown.IsEqual(ab));
}

}  // namespace
