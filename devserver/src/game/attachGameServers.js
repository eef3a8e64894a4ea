'use strict';

const { GameServer } = require('./GameServer');
const { gameTimers } = require('./gameTimers');

// Puts the Socket.IO side on the game server and the tournament server. Table ids are shared so
// that a table id a client holds names one table only; both keep their timers on the context's
// game clock.
function attachGameServers(servers, context) {
  const timers = gameTimers(context.fastTimers);
  let lastTableId = 0;
  const common = {
    stores: context.stores, log: context.log, timers, clock: context.gameClock, nextTableId: () => String(++lastTableId),
    serverDice: context.serverDice,
  };
  const game = new GameServer({ ...common, httpServer: servers.gameServer, name: 'gameServer', kind: 'room' });
  const tournament = new GameServer({ ...common, httpServer: servers.tournamentServer, name: 'tournamentServer', kind: 'tournament' });
  const byName = { gameServer: game, tournamentServer: tournament };
  return {
    homeCounts: () => game.homeCounts(),
    burst: (serverName, socketId, event, count) => Object.hasOwn(byName, serverName) && byName[serverName].burst(socketId, event, count),
    // Test servers only: every table opened from now on sends a false face at roll `rollIndex`
    // (null: none), so that a client's check of the dice can be seen to catch it.
    falseRollAt(rollIndex) {
      for (const server of Object.values(byName)) server.falseRollIndex = rollIndex;
    },
    close() {
      game.close();
      tournament.close();
    },
  };
}

module.exports = { attachGameServers };
