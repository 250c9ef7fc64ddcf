// Series of the Sun (Newcomb) and the Moon (Brown): coefficients in seconds of arc, arguments
// as linear combinations of the fundamental arguments in degrees.
#pragma once

#include "compute/engine/linear_argument.h"

namespace miradone {

struct SeriesTerm {
  double coefficient;  // seconds of arc
  LinearArgument argument;
};

// Perturbations of the Sun by the planets, each term c * cos(argument). Letters: M the Sun's
// mean anomaly; V, A, J, S the mean anomalies of Venus, Mars, Jupiter and Saturn.
inline constexpr SeriesTerm SUN_VENUS_TERMS[] = {
    {4.838, "V - M + 299.102"},   {0.116, "2V - M + 148.9"},    {5.526, "2V - 2M + 148.313"},
    {2.497, "2V - 3M + 315.943"}, {0.666, "3V - 3M + 177.71"},  {1.559, "3V - 4M + 345.253"},
    {1.024, "3V - 5M + 318.15"},  {0.21, "4V - 4M + 206.2"},    {0.144, "4V - 5M + 195.4"},
    {0.152, "4V - 6M + 343.8"},   {0.123, "5V - 7M + 195.3"},   {0.154, "5V - 8M + 359.6"},
};
inline constexpr SeriesTerm SUN_MARS_TERMS[] = {
    {0.273, "217.7 - A + M"},    {2.043, "343.888 - 2A + 2M"}, {1.77, "200.402 - 2A + M"},
    {0.129, "294.2 - 3A + 3M"},  {0.425, "338.88 - 3A + 2M"},  {0.5, "105.18 - 4A + 3M"},
    {0.585, "334.06 - 4A + 2M"}, {0.204, "100.8 - 5A + 3M"},   {0.154, "227.4 - 6A + 4M"},
    {0.101, "96.3 - 6A + 3M"},   {0.106, "222.7 - 7A + 4M"},
};
inline constexpr SeriesTerm SUN_JUPITER_TERMS[] = {
    {0.163, "198.6 - J + 2M"},   {7.208, "179.532 - J + M"},   {2.6, "263.217 - J"},
    {2.731, "87.145 - 2J + 2M"}, {1.61, "109.493 - 2J + M"},   {0.164, "170.5 - 3J + 3M"},
    {0.556, "82.65 - 3J + 2M"},  {0.21, "98.5 - 3J + M"},
};
inline constexpr SeriesTerm SUN_SATURN_TERMS[] = {
    {0.419, "100.58 - S + M"},
    {0.32, "269.46 - S"},
    {0.108, "290.6 - 2S + 2M"},
    {0.112, "293.6 - 2S + M"},
};

// Periodic terms of the Moon's longitude, each term c * sin(argument). Letters: D the mean
// elongation, M the Sun's mean anomaly, N the Moon's mean anomaly, F the argument of latitude.
// The argument N - 4D occurs twice (-38.43 and 0.64); both rows belong to the series.
inline constexpr SeriesTerm MOON_LONGITUDE_TERMS[] = {
    {22639.55, "N"},          {769.02, "2N"},           {-125.15, "D"},
    {2369.912, "2D"},         {-668.15, "M"},           {-411.61, "2F"},
    {211.66, "2D - 2N"},      {4586.47, "2D - N"},      {191.95, "2D + N"},
    {165.15, "2D - M"},       {205.96, "2D - M - N"},   {-109.67, "M + N"},
    {147.69, "N - M"},        {-55.17, "2F - 2D"},      {-45.099, "N + 2F"},
    {39.53, "N - 2F"},        {-38.43, "N - 4D"},       {36.12, "3N"},
    {-30.77, "2N - 4D"},      {28.48, "N - 2D - M"},    {-24.42, "2D + M"},
    {18.61, "N - D"},         {18.02, "D + M"},         {14.58, "2D + N - M"},
    {14.39, "2D + 2N"},       {13.9, "4D"},             {-13.19, "3N - 2D"},
    {9.7, "2N - M"},          {9.37, "N - 2D - 2F"},    {-8.63, "M + 2N - 2D"},
    {-8.47, "D + N"},         {-8.096, "2M - 2D"},      {-7.65, "M + 2N"},
    {-7.49, "2M"},            {-7.41, "2M + N - 2D"},   {-6.38, "2D + N - 2F"},
    {-5.74, "2D + 2F"},       {-4.39, "M + N - 4D"},    {-3.99, "2N + 2F"},
    {3.22, "N - 3D"},         {-2.92, "2D + M + N"},    {-2.74, "M + 2N - 4D"},
    {-2.49, "2N - 2D - M"},   {2.58, "N - 2M"},         {2.53, "N - 2D - 2M"},
    {-2.15, "M + 2F - 2D"},   {1.98, "4D + N"},         {1.94, "4N"},
    {-1.88, "M - 4D"},        {1.75, "2N - D"},         {-1.44, "2D + M - 2F"},
    {-1.298, "2N - 2F"},      {1.27, "D + M + N"},      {1.23, "2N - 3D"},
    {-1.19, "3N - 4D"},       {1.18, "2D + 2N - M"},    {-1.17, "2M + N"},
    {-1.09, "N - D - M"},     {1.06, "2D + 3N"},        {-0.59, "D + 2N"},
    {-0.99, "2D + N + 2F"},   {-0.95, "4N - 2D"},       {-0.57, "2N - 6D"},
    {0.64, "N - 4D"},         {0.56, "M - D"},          {0.76, "2D + N - 2M"},
    {0.58, "2F - D"},         {-0.55, "M + 3N"},        {0.68, "3N - M"},
    {0.557, "2N + 2F - 2D"},  {0.538, "2N - 2D - 2F"},
};

}  // namespace miradone
