#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace cf {

class Location;

// How closely packed a crowd is: pairs of cells of different enemies that interpenetrate, and how
// deep, as a fraction of the smaller cell's radius.
struct CrowdOverlap {
    long touchingPairs = 0;
    double meanOverlap = 0;
    double p99Overlap = 0;
    double worstOverlap = 0;
};

// Measures the enemies of a location; keeps its working lists between calls.
class CrowdOverlapMeter {
public:
    CrowdOverlap Measure(const Location& location);

private:
    struct Ball {
        glm::vec3 centre;
        float radius;
        int owner;
    };
    std::vector<Ball> balls;
    std::vector<int> order;
    std::vector<double> depths;
};

}  // namespace cf
