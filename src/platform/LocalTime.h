// The local date and time as the system's day count.
#pragma once

// Days since 1899-12-30 in local time; the fraction is the time of day.
double Now();
