#pragma once

// One row of the notes-task table "table_Task", its fields named and ordered as the columns.
struct NotesTaskEntity {
  int _taskId = 0;
  int _taskDes = 0;
  int _taskBlockId = 0;
  int _taskRewardGems = 0;
  int _taskRewardCoins = 0;
  int _taskRewardItems = 0;
  int _taskType = 0;
  int _taskAimId = 0;
  int _taskMAXNUM = 0;
  int _taskCountType = 0;
  int _taskTarget = 0;
  int _taskStatus = 0;
  int _taskDesName = 0;
};
