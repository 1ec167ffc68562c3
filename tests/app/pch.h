#pragma once
#include "core/pch.h"
#include <QtTest>
#include <QtWidgets>
#include <QTemporaryDir>
#include <gtest/gtest.h>
