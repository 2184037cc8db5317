#pragma once
#include <string>
#include <vector>

#include "prelude.h"

namespace Helpers {

// Stateless helpers shared by the scene controllers.
class Tools {
  public:
    // init, init±1, ... up to but not including end; empty when they are equal.
    static std::vector<int> GenerateConsecutiveNumbers(int init, int end);
    // Forward in-place shuffle; every permutation equally likely.
    static void ShuffleNumbers(std::vector<int>& numbers);
    // "ff7466", "#ff7466", "0xff7466" and "ff746680" (with alpha).
    static Color hexToColor(std::string hex);
    // Degrees from +x to (vec2 - vec1), negative when vec2 is below vec1.
    static float AngleBetweenVector2(Vector2 vec1, Vector2 vec2);
    // Segment p1-p2 against segment p3-p4; intersection is left alone on false.
    static bool lineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4,
                                 Vector2& intersection);
    static std::string FirstLetterToUpper(const std::string& str);
    static std::string RemoveDiacritics(const std::string& text);
    static void PrintIntArray(const std::vector<int>& n);
    // Logs the error and quits the app.
    static void PrintException(const std::string& error);
    // Whether an app with exactly this package name is installed on the device.
    static bool checkPackageAppIsPresent(const std::string& package);
    // A blocking probe of internet access, bounded by the probe's time-outs (settings);
    // every failure is false.
    static bool internetNetworkAvailable();
};

}  // namespace Helpers
