/*
 * Checks that a log capture keeps levels apart: an info line is counted as info and not found
 * among errors.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

TEST(Log, CaptureSeesLinesAtTheirLevel) {
  engine::LogCapture capture;
  engine::Log::Error("CAN NOT PARSE x");
  engine::Log::Info("hello");
  EXPECT_TRUE(capture.Contains("CAN NOT PARSE", engine::LogLevel::Error));
  EXPECT_FALSE(capture.Contains("hello", engine::LogLevel::Error));
  EXPECT_EQ(capture.Count(engine::LogLevel::Info), 1);
}
