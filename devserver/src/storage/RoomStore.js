'use strict';

// The private room is offered in both lists: it is how the client learns the friends' table id.
class RoomStore {
  constructor(db) {
    this.byTimer = db.prepare(`SELECT * FROM rooms WHERE is_private = 1 OR (room_time > 0) = ? ORDER BY position`);
    this.all = db.prepare('SELECT * FROM rooms ORDER BY position');
  }

  list(timed) { return this.byTimer.all(timed ? 1 : 0); }
  listAll() { return this.all.all(); }
}

module.exports = { RoomStore };
