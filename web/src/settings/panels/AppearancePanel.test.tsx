import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { FakeBridgeClient } from '../../fakeBridge';
import { CACHED_THEME_KEY } from '../../styles/themes';
import { SettingsView } from '../SettingsView';

const theme = () => document.documentElement.getAttribute('data-theme');

afterEach(() => window.localStorage.clear());

describe('the theme preview', () => {
  it('applies a draft theme at once and restores the saved one on Discard and on leaving', async () => {
    const client = new FakeBridgeClient({
      settings: { providers: [{ id: 'p', baseUrl: 'http://localhost:1/v1', model: 'm' }], ui: { theme: 'horizon' } },
    });
    window.localStorage.setItem(CACHED_THEME_KEY, 'horizon');
    const view = render(<SettingsView client={client} onSaved={() => {}} section="appearance" />);
    const select = await screen.findByRole('combobox', { name: 'Theme' });
    expect(select).toHaveValue('horizon');

    await userEvent.selectOptions(select, 'carbon');
    expect(theme()).toBe('carbon');
    await userEvent.click(screen.getByRole('button', { name: 'Discard' }));
    expect(theme()).toBe('horizon');

    await userEvent.selectOptions(select, 'carbon');
    expect(theme()).toBe('carbon');
    view.unmount();
    expect(theme()).toBe('horizon');
    expect(window.localStorage.getItem(CACHED_THEME_KEY)).toBe('horizon');
  });
});
