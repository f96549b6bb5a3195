// The panel of workspaces and chats beside the chat, as the browser tests use it.
import { type Page } from '@playwright/test';

export const chatPanel = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });

/** Renames the chat `from` to `to` as a user does: its rename button, the title typed, Enter. */
export async function renameChat(page: Page, from: string, to: string): Promise<void> {
  const panel = chatPanel(page);
  await panel.getByRole('button', { name: `Rename chat ${from}` }).click();
  await panel.getByRole('textbox', { name: 'Chat title' }).fill(to);
  await panel.getByRole('textbox', { name: 'Chat title' }).press('Enter');
}
