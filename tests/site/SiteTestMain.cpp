// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for the site archive: one PostgreSQL server for the whole run, stopped at
// the end whatever the tests did.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "PostgresServer.h"

namespace {

class StopServer : public ::testing::Environment {
 public:
  void TearDown() override { quilm::testing::PostgresServer::stopShared(); }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new StopServer);
  return RUN_ALL_TESTS();
}
