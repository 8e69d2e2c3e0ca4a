#include "viewer/window/model/MonitorGamma.h"

#include <algorithm>
#include <cmath>

double GammaOfBarPosition(int position)
{
    return position * 0.1;
}

int BarPositionOfGamma(double gamma)
{
    if (std::isnan(gamma))
        return kGammaBarMin;
    // A decimal value times ten truncates to its tenths, whatever binary rounding gives.
    const double tenths = std::trunc(gamma * 10 * (1 + 1e-12));
    return static_cast<int>(std::clamp(tenths, double{kGammaBarMin}, double{kGammaBarMax}));
}

int GreyLevelOfGamma(double gamma)
{
    return static_cast<int>(std::trunc(std::pow(0.5, 1 / gamma) * 256));
}
